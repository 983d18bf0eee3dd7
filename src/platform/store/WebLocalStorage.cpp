/*
 * Keeps a text under a localStorage key, bridging C++ and the browser through small JavaScript
 * functions. Each read or write takes two calls: the first does the work, parks its text or error
 * in Module.srStorageText and returns the byte length; take() then copies that text into C++ and
 * clears it. The parked text is shared by every slot, so take() has to come before the next
 * storage call.
 */
#include "platform/store/WebLocalStorage.h"

#include <emscripten.h>

#include <vector>

namespace platform {

namespace {

// The JavaScript below keeps its own layout.
// clang-format off

// Each call leaves the text it read, or the browser's error, in Module.srStorageText;
// the value returned is its length in UTF-8 bytes. `*outcome` is 0 for a text,
// 1 for nothing stored, 2 for an error.
EM_JS(int, srStorageRead, (const char* key, int* outcome), {
  let text = null;
  let code = 0;
  try {
    // typeof is used because naming an undeclared variable directly would throw a ReferenceError
    // instead of this message.
    if (typeof localStorage === "undefined") {
      throw new Error("this page has no localStorage");
    }
    text = localStorage.getItem(UTF8ToString(key));
    // getItem gives null only for an absent key, so a stored empty text still counts as found.
    code = text === null ? 1 : 0;
  } catch (e) {
    text = (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
    code = 2;
  }
  HEAP32[outcome >> 2] = code;
  Module.srStorageText = text === null ? "" : text;
  return lengthBytesUTF8(Module.srStorageText);
});

EM_JS(int, srStorageWrite, (const char* key, const char* text, int* outcome), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    // HEAP32 is indexed in 4-byte units, so byte address 4096 becomes index 1024.
    HEAP32[outcome >> 2] = 0;
    Module.srStorageText = "";
  } catch (e) {
    HEAP32[outcome >> 2] = 2;
    Module.srStorageText =
        (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
  }
  return lengthBytesUTF8(Module.srStorageText);
});

EM_JS(void, srStorageTake, (char* out, int capacity), {
  stringToUTF8(Module.srStorageText, out, capacity);
  Module.srStorageText = "";
});

// clang-format on

std::string take(int length) {
  // The extra byte holds the terminating NUL that stringToUTF8 writes: a length of 5 needs a
  // capacity of 6, or the end of the text would be cut.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  srStorageTake(buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

class LocalStorageSlot final : public TextSlot {
 public:
  explicit LocalStorageSlot(std::string key) : key_(std::move(key)) {}

  Read read(std::string& text, std::string& error) override {
    int outcome = 0;
    const int length = srStorageRead(key_.c_str(), &outcome);
    // Taken whatever the outcome, so that no parked text stays behind.
    const std::string taken = take(length);
    if (outcome == 2) {
      error = taken;
      return Read::Refused;
    }
    if (outcome == 1) {
      return Read::Missing;
    }
    text = taken;
    return Read::Found;
  }

  bool write(const std::string& text, std::string& error) override {
    return put(key_, text, error);
  }

  bool keepAside(const std::string& text, const std::string& suffix, std::string& error) override {
    return put(key_ + suffix, text, error);
  }

  [[nodiscard]] std::string describe() const override { return "localStorage '" + key_ + "'"; }

 private:
  static bool put(const std::string& key, const std::string& text, std::string& error) {
    int outcome = 0;
    const int length = srStorageWrite(key.c_str(), text.c_str(), &outcome);
    const std::string taken = take(length);
    if (outcome != 0) {
      error = taken;
      return false;
    }
    return true;
  }

  std::string key_;
};

}  // namespace

std::unique_ptr<TextSlot> localStorageSlot(std::string key) {
  return std::make_unique<LocalStorageSlot>(std::move(key));
}

}  // namespace platform
