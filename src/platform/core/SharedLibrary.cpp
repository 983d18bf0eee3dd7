#include "platform/core/SharedLibrary.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace platform {

SharedLibrary SharedLibrary::open(const char* name, std::string& error) {
  SharedLibrary library;
#if defined(__EMSCRIPTEN__)
  static_cast<void>(name);
  error = "this build opens no shared libraries";
#else
  // Lazy: the library's own calls bind as they are first made, which keeps
  // opening a library of many dependencies short. The functions the game
  // calls are looked up one by one with `bind`, so a missing one shows here.
  library.handle_ = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
  if (library.handle_ == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : std::string(name) + " cannot be opened";
  }
#endif
  return library;
}

void* SharedLibrary::find(const char* symbol) const noexcept {
#if defined(__EMSCRIPTEN__)
  static_cast<void>(symbol);
  return nullptr;
#else
  return handle_ != nullptr ? dlsym(handle_, symbol) : nullptr;
#endif
}

}  // namespace platform
