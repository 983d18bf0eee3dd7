// The browser build's localStorage slot, run under node: node has no
// localStorage, so each test puts one in place that behaves as a browser's does
// (or takes it away).
#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/store/JsonTextSettingsStore.h"
#include "platform/store/WebLocalStorage.h"

using namespace platform;

namespace {

// The JavaScript below keeps its own layout.
// clang-format off

/// A localStorage of a Map; `limit` characters at most, as a browser's quota.
EM_JS(void, installLocalStorage, (int limit), {
  const items = new Map();
  globalThis.localStorage = {
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => {
      if (String(value).length > limit) {
        const error = new Error("the quota has been exceeded");
        // An Error turns into text as its name, a colon and its message, so this name produces the
        // "QuotaExceededError: ..." that the last test looks for.
        error.name = "QuotaExceededError";
        throw error;
      }
      items.set(key, String(value));
    },
  };
});

// The global object is shared by the tests of a run, so each one removes its storage at the end.
EM_JS(void, removeLocalStorage, (), { delete globalThis.localStorage; });

EM_JS(void, putText, (const char* key, const char* text), {
  globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
});

EM_JS(void, readText, (const char* key, char* out, int capacity), {
  const value = globalThis.localStorage.getItem(UTF8ToString(key));
  stringToUTF8(value === null ? "<none>" : value, out, capacity);
});

// clang-format on

std::string storedText(const std::string& key) {
  // Texts longer than 511 bytes would come back cut, so the tests must keep theirs short.
  char buffer[512] = {};
  readText(key.c_str(), buffer, sizeof buffer);
  return buffer;
}

TEST(WebLocalStorage, KeepsTheStoreUnderItsKeyAcrossAReload) {
  installLocalStorage(1 << 20);
  {
    auto store = JsonTextSettingsStore::open(localStorageSlot("squadrun.settings"), {});
    EXPECT_TRUE(store->persistent());
    store->setInt("level", 7);
    store->setInt("Gem", 3);
    ASSERT_TRUE(store->flush());
  }
  EXPECT_EQ(storedText("squadrun.settings"), settingsText({{"Gem", 3}, {"level", 7}}));
  // A new slot and a new store play the reload; only the Map behind localStorage carries the
  // values over.
  auto reloaded = JsonTextSettingsStore::open(localStorageSlot("squadrun.settings"), {});
  EXPECT_EQ(reloaded->getInt("level"), 7);
  EXPECT_EQ(reloaded->getInt("Gem"), 3);
  removeLocalStorage();
}

TEST(WebLocalStorage, ADamagedTextStaysBesideTheKeyWithItsUnicodeIntact) {
  installLocalStorage(1 << 20);
  // Two characters here lie outside ASCII. They must survive being read into UTF-8 and written
  // back as JavaScript text, where a byte-by-byte copy would garble them.
  putText("squadrun.settings", "n\u00edvel \u2605 {");
  std::vector<std::string> messages;
  auto store =
      JsonTextSettingsStore::open(localStorageSlot("squadrun.settings"),
                                  [&messages](const std::string& m) { messages.push_back(m); });
  ASSERT_EQ(messages.size(), 1u);
  // The copy's name is taken from the message: 9 characters of ".damaged-" and the 16 after them
  // make 25. A change in the suffix's length must be followed here.
  const std::string suffix = messages[0].substr(messages[0].find(".damaged-"), 25);
  EXPECT_EQ(storedText("squadrun.settings" + suffix), "n\u00edvel \u2605 {") << suffix;
  removeLocalStorage();
}

TEST(WebLocalStorage, NoStorageOrAFullOneIsToldInTheBrowsersWords) {
  removeLocalStorage();
  std::vector<std::string> messages;
  const StoreReport report = [&messages](const std::string& m) { messages.push_back(m); };
  auto memoryOnly = JsonTextSettingsStore::open(localStorageSlot("squadrun.settings"), report);
  EXPECT_FALSE(memoryOnly->persistent());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("no localStorage"), std::string::npos) << messages[0];

  // Even without spaces, the text of two entries with their seals is longer than 40 characters, so
  // the write hits the quota.
  installLocalStorage(40);
  // Both stores report into this list, so the first one's message has to go before counting the
  // second's.
  messages.clear();
  auto full = JsonTextSettingsStore::open(localStorageSlot("squadrun.settings"), report);
  full->setInt("level", 12);
  full->setInt("Money", 123456);
  EXPECT_FALSE(full->flush());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("QuotaExceededError: the quota has been exceeded"), std::string::npos)
      << messages[0];
  // The failed flush does not take the value away from reads.
  EXPECT_EQ(full->getInt("Money"), 123456);
  removeLocalStorage();
}

}  // namespace
