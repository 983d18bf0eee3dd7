#pragma once

#include <string>

namespace platform {

/// ALSA, under OpenAL Soft, writes its own lines on standard error about
/// every device it looks for: on a machine without a sound card about eight
/// lines at each start, before the game's one message. While one of these
/// lives, ALSA's messages are kept instead of written; `last` is the latest,
/// for the game's own report when the device does not open. Where ALSA is not
/// there (the browser, another platform) nothing changes.
class AlsaMessages {
 public:
  AlsaMessages();
  ~AlsaMessages();
  AlsaMessages(const AlsaMessages&) = delete;
  AlsaMessages& operator=(const AlsaMessages&) = delete;

  /// ALSA's latest message since this began, or empty.
  [[nodiscard]] std::string last() const;
  /// Whether ALSA was found and its messages are kept.
  [[nodiscard]] bool keeping() const noexcept { return keeping_; }

 private:
  bool keeping_ = false;
};

}  // namespace platform
