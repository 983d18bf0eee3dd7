// The upgrade shop of the game scene, played headless through its buy buttons.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "app/support/HeadlessRun.h"
#include "platform/store/SqliteSettingsStore.h"

namespace {

using apptest::HeadlessRun;
using Sets = std::vector<std::pair<std::string, std::int32_t>>;

/// A run of the game scene with `sets` and the script `lines`, traced.
struct ShopRun {
  std::unique_ptr<HeadlessRun> run;

  // The run comes first because the script and the trace live in its data folder. The paths are
  // set in its options before remake(), which builds the game that is to use them.
  ShopRun(const Sets& sets, const std::string& lines) {
    run = std::make_unique<HeadlessRun>(sets);
    const std::filesystem::path script = run->data.path() / "script.txt";
    std::ofstream(script) << lines;
    run->options.scriptPath = script.string();
    run->options.tracePath = (run->data.path() / "trace.jsonl").string();
    run->remake();
  }

  nlohmann::ordered_json play(double seconds) { return run->play(seconds); }

  /// Every trace line with the event `name`, once the run is over.
  std::vector<nlohmann::json> events(const std::string& name) {
    // After this the run has no game, so play() must come before the first call of events().
    // Further calls of events() just read the file again.
    run->game = nullptr;  // closes the trace
    std::vector<nlohmann::json> found;
    for (nlohmann::json& event : apptest::traceEvents(run->options.tracePath)) {
      if (event["event"] == name) {
        // The parsed lines belong to a temporary list that lasts as long as the loop, so a match
        // can be moved out instead of copied.
        found.push_back(std::move(event));
      }
    }
    return found;
  }
};

TEST(ShopScene, MoneyEqualToThePriceBuysLeavesNothingAndGreysTheMoneyCards) {
  ShopRun shop({{"level", 2}, {"Money", 100}, {"Gem", 3}},
               "0.2 press FireRateBuyButton\n0.4 press FireRateBuyButton\n");
  const auto dump = shop.play(0.6);
  // The first press pays the whole 100, so a balance equal to the price is enough; the second
  // finds 0 against a price of 125.
  EXPECT_EQ(dump["moneyValue"], 0);
  EXPECT_EQ(dump["store"]["Money"], 0);
  EXPECT_EQ(dump["store"]["FireRateUpgradeLevel"], 2) << "the second press bought nothing";
  EXPECT_NEAR(dump["fireRate"].get<float>(), 0.475f, 1e-6f);
  // The card is compared as a whole, with its numbers as the strings it displays.
  const nlohmann::ordered_json fireRate = {
      {"level", "2"}, {"nextLevel", "3"}, {"price", "125"}, {"buyable", false}};
  EXPECT_EQ(dump["shop"]["fireRate"], fireRate);
  EXPECT_EQ(dump["shop"]["damage"]["buyable"], false);
  EXPECT_EQ(dump["shop"]["index2048"]["buyable"], true) << "3 gems buy the first letter";
  const auto purchases = shop.events("purchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["card"], "fireRate");
  EXPECT_EQ(purchases[0]["level"], 2);
  EXPECT_EQ(purchases[0]["price"], 100);
  // The trace records the level reached, the price paid and the money left after paying.
  EXPECT_EQ(purchases[0]["balance"], 0);
}

TEST(ShopScene, ASecondPurchaseAtTheHigherPriceGreysTheCardAndBuysNothing) {
  // 224 pays 100 and keeps 124: enough for the price just paid, not for 125.
  ShopRun shop({{"level", 2}, {"Money", 224}},
               "0.2 press FireRateBuyButton\n0.4 press FireRateBuyButton\n");
  const auto dump = shop.play(0.6);
  // 224 - 100 = 124, one short of the next price of 125. A shop that still compared with the old
  // price of 100 would sell again here and leave 24.
  EXPECT_EQ(dump["moneyValue"], 124);
  EXPECT_EQ(dump["store"]["FireRateUpgradeLevel"], 2);
  EXPECT_EQ(dump["shop"]["fireRate"]["buyable"], false);
  EXPECT_EQ(dump["shop"]["fireRate"]["price"], "125");
  EXPECT_EQ(shop.events("purchase").size(), 1u);
}

TEST(ShopScene, TheStartingLetterSpendsGemsAndRaisesTheLeadLetterAtOnce) {
  ShopRun shop({{"level", 2}, {"Gem", 3}}, "0.2 press LetterBuyButton\n");
  const auto dump = shop.play(0.4);
  EXPECT_EQ(dump["gemValue"], 0);
  // The price of 3 takes all the gems, and the new letter shows on the running squad's first
  // member as well as in the store, without a restart.
  EXPECT_EQ(dump["letterIndex"], 1);
  EXPECT_EQ(dump["members"][0]["letterIndex"], 1);
  EXPECT_EQ(dump["store"]["LevelIndex"], 1);
  EXPECT_EQ(dump["store"]["Gem"], 0);
  const nlohmann::ordered_json card = {
      {"level", "1"}, {"nextLevel", "2"}, {"price", "8"}, {"buyable", false}};
  EXPECT_EQ(dump["shop"]["index2048"], card);
  const auto purchases = shop.events("purchase");
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0]["card"], "index2048");
  EXPECT_EQ(purchases[0]["price"], 3);
}

TEST(ShopScene, TheAutomaticDamageUpgradeBuysWhatTheMoneyAllowsFromTheFourthLevelOn) {
  struct Case {
    // Together with boughtIn this decides whether the upgrade runs. The cases sit on both sides of
    // the limit: with no purchase by button, level 3 buys nothing and level 4 buys; after one in
    // level 5, level 8 buys nothing and level 9 buys.
    std::int32_t level;
    std::int32_t boughtIn;  // 0: never bought by button
    std::int32_t damageLevel;
    std::int32_t money;
  };
  // 1000 buys levels 2 to 5 for 150, 187, 234 and 292 and keeps 137, less than 365.
  for (const Case c :
       {Case{3, 0, 1, 1000}, Case{4, 0, 5, 137}, Case{8, 5, 1, 1000}, Case{9, 5, 5, 137}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Sets sets = {{"level", c.level}, {"Money", 1000}};
    // With 0 the key is left out of the store altogether, as for a player who has never pressed
    // the damage button.
    if (c.boughtIn > 0) {
      sets.emplace_back("damageUpgradedInLevel", c.boughtIn);
    }
    ShopRun shop(sets, "0.2 press StartButton\n");
    const auto dump = shop.play(0.3);
    EXPECT_EQ(dump["store"]["DamageUpgradeLevel"], c.damageLevel);
    EXPECT_EQ(dump["store"]["Money"], c.money);
    // Each level above the first adds 4, so level 5 gives 4 x 4 = 16 and level 1 gives 0.
    EXPECT_EQ(dump["damageBonus"], 4 * (c.damageLevel - 1));
    EXPECT_EQ(dump["panels"]["upgrades"], false) << "the shop goes when the run starts";
    const auto bought = shop.events("automaticDamageUpgrade");
    // One event for each level bought: reaching level 5 from level 1 makes four, and staying at
    // level 1 makes none.
    ASSERT_EQ(bought.size(), static_cast<std::size_t>(c.damageLevel - 1));
    if (!bought.empty()) {
      // The last event tells of the dearest step: 150 + 187 + 234 + 292 = 863 is spent in all,
      // which leaves 1000 - 863 = 137.
      EXPECT_EQ(bought.back()["level"], c.damageLevel);
      EXPECT_EQ(bought.back()["price"], 292);
      EXPECT_EQ(bought.back()["balance"], 137);
    }
  }
}

TEST(ShopScene, EachPurchaseIsOnDiskWhenTheTapReturns) {
  struct Case {
    const char* button;
    const char* key;  // changed by the purchase; the process dies once it is
    std::int32_t value;
    Sets saved;  // also on disk after the kill
  };
  // Each case starts from 250 money and 3 gems: fire rate costs 100 and leaves 150, damage costs
  // 150 and leaves 100, the letter costs all 3 gems. The damage purchase also stores the level it
  // was made in, here 6.
  const Case cases[] = {
      {"FireRateBuyButton", "FireRateUpgradeLevel", 2, {{"Money", 150}}},
      {"DamageBuyButton", "DamageUpgradeLevel", 2, {{"Money", 100}, {"damageUpgradedInLevel", 6}}},
      {"LetterBuyButton", "LevelIndex", 1, {{"Gem", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    HeadlessRun run({{"level", 6}, {"Money", 250}, {"Gem", 3}});
    const std::filesystem::path script = run.data.path() / "script.txt";
    std::ofstream(script) << "0.2 press " << c.button << "\n";
    run.options.scriptPath = script.string();
    // Killed in the frame of the purchase: no exit, no flush of the game's own.
    EXPECT_EXIT(
        {
          app::GameApp game(run.options, nullptr, run.assets);
          if (!game.init()) {
            // A normal exit does not match KilledBySignal, so a game that fails to start fails the
            // test instead of passing for a kill.
            _exit(1);
          }
          while (game.runtime().dump(false)["store"][c.key] != c.value) {
            // The store is looked at after every single frame, so the kill comes before another
            // frame could write anything late.
            game.frame(apptest::kFrame);
          }
          raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    platform::SqliteStoreOptions quiet;
    quiet.report = {};
    // Opened by the parent process, which shares no memory with the killed child, so the values
    // can only come from the files.
    const auto store = platform::SqliteSettingsStore::open(run.data.path(), quiet);
    EXPECT_EQ(store->getInt(c.key), c.value);
    for (const auto& [key, value] : c.saved) {
      EXPECT_EQ(store->getInt(key), value) << key;
    }
  }
}

}  // namespace
