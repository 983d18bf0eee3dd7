/*
 * Checks the settings store that keeps its values in one JSON text, using a slot whose storage
 * lives in memory. A test prepares a Storage, opens a store on it through openStore, and then
 * compares the store's values, the stored texts and the reported messages. The Storage outlives
 * the store, so opening a second store on it plays a restart. FakeSlot refers to the Storage
 * instead of copying it, so a test can flip a flag while the store is open and the next read or
 * write obeys it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/store/EntrySeal.h"
#include "platform/store/JsonTextSettingsStore.h"

using namespace platform;

namespace {

/// A storage of named texts in memory that can refuse to open or to write,
/// as a browser's localStorage does in private modes or when full.
struct Storage {
  // Texts by full name. Copies kept aside land in the same map under the slot's name plus a
  // suffix, so the map's size shows whether one was made.
  std::map<std::string, std::string> texts;
  // Refuses reads and writes alike, while full refuses writes only: a store can still open on a
  // full storage and fails later, at its flush.
  bool refuseAll = false;
  bool full = false;
  // Counts successful writes only, and copies kept aside are among them because both go through
  // put.
  int writes = 0;
};

class FakeSlot final : public TextSlot {
 public:
  FakeSlot(Storage& storage, std::string name) : storage_(storage), name_(std::move(name)) {}

  // The refusal is checked before the lookup, so a refused storage is not mistaken for one that
  // has no text yet. Missing leaves both text and error as they were.
  Read read(std::string& text, std::string& error) override {
    if (storage_.refuseAll) {
      error = "SecurityError: the operation is insecure";
      return Read::Refused;
    }
    const auto it = storage_.texts.find(name_);
    if (it == storage_.texts.end()) {
      return Read::Missing;
    }
    text = it->second;
    return Read::Found;
  }
  bool write(const std::string& text, std::string& error) override {
    return put(name_, text, error);
  }
  bool keepAside(const std::string& text, const std::string& suffix, std::string& error) override {
    return put(name_ + suffix, text, error);
  }
  [[nodiscard]] std::string describe() const override { return "slot '" + name_ + "'"; }

 private:
  // Both kinds of write end here, so they share the refusal and the counter. A refused write
  // returns before the map is touched and leaves the earlier text whole.
  bool put(const std::string& name, const std::string& text, std::string& error) {
    if (storage_.full || storage_.refuseAll) {
      error = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    ++storage_.writes;
    storage_.texts[name] = text;
    return true;
  }

  Storage& storage_;
  std::string name_;
};

// Lives on the heap because the store's report callback holds the address of messages; that
// address must not change when openStore returns.
struct Opened {
  std::unique_ptr<JsonTextSettingsStore> store;
  std::vector<std::string> messages;
};

std::unique_ptr<Opened> openStore(Storage& storage) {
  auto opened = std::make_unique<Opened>();
  // The callback captures a pointer to the vector itself, not a reference to the local unique_ptr,
  // which is gone once this function returns.
  opened->store = JsonTextSettingsStore::open(
      std::make_unique<FakeSlot>(storage, "settings"),
      [messages = &opened->messages](const std::string& m) { messages->push_back(m); });
  return opened;
}

TEST(JsonTextSettingsStore, AFlushIsOneWriteOfEveryValueAndARestartReadsThemBack) {
  Storage storage;
  {
    auto opened = openStore(storage);
    JsonTextSettingsStore& store = *opened->store;
    EXPECT_TRUE(store.persistent());
    store.setInt("level", 3);
    store.setInt("Money", 120);
    EXPECT_TRUE(store.flush());
    store.setInt("Money", 150);
    store.setInt("Gem", -2);
    EXPECT_TRUE(store.flush());
    // The inner block ends with this value pending, so the reopened store also shows that
    // destroying a store does not flush it.
    store.setInt("level", 99);  // never flushed: lost, as in a crash
    EXPECT_TRUE(opened->messages.empty());
  }
  EXPECT_EQ(storage.writes, 2) << "each flush is one write of the whole text";
  // Keys are expected in byte order, where capitals come before small letters: Gem, Money, level.
  // Money holds 150 from the second flush and level still 3 from the first.
  EXPECT_EQ(storage.texts.at("settings"),
            settingsText({{"Gem", -2}, {"Money", 150}, {"level", 3}}));

  auto reopened = openStore(storage);
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"Gem", -2}, {"Money", 150}, {"level", 3}};
  EXPECT_EQ(reopened->store->entries(), expected);
  EXPECT_EQ(reopened->store->unflushedCount(), 0u);
  EXPECT_TRUE(reopened->messages.empty());
}

TEST(JsonTextSettingsStore, ATextThatIsNoStoreIsKeptAsideAndTheGameStartsAfresh) {
  // Apart from the text cut off in the middle, the JSON cases fail on their shape: an array at the
  // top, a format other than 1, no format at all, and values that are an array instead of an
  // object.
  const std::string cases[] = {
      "",
      "{\"format\": 1, \"values\": {\"level\": [3,",  // cut off mid-write by another program
      "[1, 2, 3]",
      "{\"format\": 2, \"values\": {}}",
      "{\"values\": {\"level\": [1, 0]}}",
      "{\"format\": 1, \"values\": []}",
  };
  for (const std::string& text : cases) {
    // A new Storage for each case keeps the count of texts and messages exact.
    Storage storage;
    storage.texts["settings"] = text;
    auto opened = openStore(storage);
    EXPECT_TRUE(opened->store->entries().empty()) << text;
    EXPECT_TRUE(opened->store->persistent()) << text;
    ASSERT_EQ(opened->messages.size(), 1u) << text;
    EXPECT_NE(opened->messages[0].find("starts afresh"), std::string::npos) << opened->messages[0];
    ASSERT_EQ(storage.texts.size(), 2u) << "kept beside the slot: " << text;
    // The map is sorted and "settings" is a prefix of the other name, so the slot's own text comes
    // first and the copy second. The size check above must stop the test before this step if there
    // is no copy. Writing to a std::map does not invalidate its iterators, so aside can be used
    // again after the flush.
    const auto aside = std::next(storage.texts.begin());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(aside->first.rfind("settings.damaged-", 0), 0u) << aside->first;
    EXPECT_EQ(aside->second, text) << "kept as it was found";
    EXPECT_EQ(storage.texts.at("settings"), text) << "nothing written before the first flush";

    opened->store->setInt("level", 1);
    EXPECT_TRUE(opened->store->flush());
    EXPECT_EQ(storage.texts.at("settings"), settingsText({{"level", 1}}));
    EXPECT_EQ(aside->second, text) << "the kept text survives the next flush";
  }
}

TEST(JsonTextSettingsStore, EntriesTheGameDidNotWriteAreMissingTheRestLoads) {
  Storage storage;
  // The seal is computed for exactly this key and value, which makes level the one entry here that
  // the store accepts.
  const std::int64_t levelSeal = entrySeal("level", 4);
  // Each of the other entries fails in its own way: Money has a seal that does not belong to its
  // value, Gem is a string instead of a pair, and Wide holds 2^32, which does not fit in 32 bits
  // and would turn into 0 if it were simply cut down.
  storage.texts["settings"] =
      "{\"format\": 1, \"values\": {"
      "\"level\": [4, " +
      std::to_string(levelSeal) +
      "],"
      "\"Money\": [9999999, 12345],"  // edited by hand
      "\"Gem\": \"lots\","
      "\"Wide\": [4294967296, 0]}}";
  auto opened = openStore(storage);
  const std::vector<std::pair<std::string, std::int32_t>> expected = {{"level", 4}};
  EXPECT_EQ(opened->store->entries(), expected);
  EXPECT_EQ(opened->messages.size(), 3u) << "one message for each entry left out";
  EXPECT_EQ(storage.texts.size(), 1u) << "a readable store is not moved aside";
}

TEST(JsonTextSettingsStore, RefusedStorageRunsFromMemoryAndSaysSoOnce) {
  Storage storage;
  // Must be set before the store opens, since the refused read at opening is what makes it run
  // from memory.
  storage.refuseAll = true;
  auto opened = openStore(storage);
  JsonTextSettingsStore& store = *opened->store;
  EXPECT_FALSE(store.persistent());
  ASSERT_EQ(opened->messages.size(), 1u);
  // The reason given by the slot has to reach the message, so a player's report names the real
  // cause.
  EXPECT_NE(opened->messages[0].find("SecurityError"), std::string::npos) << opened->messages[0];

  store.setInt("level", 2);
  EXPECT_TRUE(store.flush()) << "memory is all there is; the flush does not fail each time";
  store.setInt("level", 3);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.getInt("level"), 3);
  EXPECT_EQ(opened->messages.size(), 1u) << "said once";
  EXPECT_EQ(storage.writes, 0);
}

TEST(JsonTextSettingsStore, AFullStorageFailsTheFlushKeepsTheValuesAndTheNextFlushWritesThemAll) {
  Storage storage;
  auto opened = openStore(storage);
  JsonTextSettingsStore& store = *opened->store;
  store.setInt("level", 5);
  // Set only after opening, so the store counts as persistent and the failure first shows in
  // flush.
  storage.full = true;
  EXPECT_FALSE(store.flush());
  // A failed flush leaves level pending; if it were marked as written, the later successful flush
  // could lose it.
  EXPECT_EQ(store.unflushedCount(), 1u);
  store.setInt("Money", 40);
  EXPECT_FALSE(store.flush());
  ASSERT_EQ(opened->messages.size(), 1u) << "the first failure is reported, not every retry";
  EXPECT_NE(opened->messages[0].find("QuotaExceededError"), std::string::npos);
  // The refused writes never created the name, so there is no half-written text either.
  EXPECT_FALSE(storage.texts.contains("settings"));

  storage.full = false;
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(store.unflushedCount(), 0u);
  // One successful flush brings both values, level from before the first failure and Money from
  // between the two.
  EXPECT_EQ(storage.texts.at("settings"), settingsText({{"Money", 40}, {"level", 5}}));

  // A success arms the report again: two failures in a row gave one message, and this failure
  // after the success brings the count to two.
  storage.full = true;
  store.setInt("level", 6);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(opened->messages.size(), 2u) << "a new failure after a success is reported again";
}

}  // namespace
