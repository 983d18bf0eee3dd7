#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

/// The name a routine or delayed call goes by in traces ("shake", "activateWinPanel").
/// Made only from string literals, so it is stored without a copy and never dangles.
class Label {
 public:
  template <std::size_t N>
  consteval Label(const char (&text)[N]) noexcept  // NOLINT(google-explicit-constructor)
      : text_(text, N - 1) {}

  [[nodiscard]] constexpr std::string_view text() const noexcept { return text_; }

 private:
  std::string_view text_;
};

}  // namespace platform
