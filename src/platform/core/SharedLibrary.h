#pragma once

#include <string>

namespace platform {

/// A shared library opened at run time. The window's, GL's and the sound
/// device's libraries (and the dozens they pull in) are opened this way by
/// the runs that use them, so that a headless run does not spend its start
/// loading them.
///
/// A library, once open, stays open for the life of the process: its threads
/// and handlers may outlive whoever opened it. Safe from any thread.
class SharedLibrary {
 public:
  /// Opens the library the loader finds under `name` (a file name such as
  /// "libSDL2-2.0.so.0"); empty, with the loader's reason in `error`, when
  /// there is none. The browser build has no shared libraries.
  [[nodiscard]] static SharedLibrary open(const char* name, std::string& error);

  SharedLibrary() = default;
  [[nodiscard]] explicit operator bool() const noexcept { return handle_ != nullptr; }

  /// The function named `symbol`, or null.
  [[nodiscard]] void* find(const char* symbol) const noexcept;

  /// Points `function` at `symbol`; false, naming the symbol in `missing`
  /// (which lists every one not found), when the library lacks it.
  template <class Function>
  bool bind(Function& function, const char* symbol, std::string& missing) const {
    // Function pointers and object pointers share a size wherever dlsym exists.
    function = reinterpret_cast<Function>(find(symbol));
    if (function == nullptr) {
      missing += missing.empty() ? symbol : std::string(", ") + symbol;
    }
    return function != nullptr;
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
