/*
 * Checks the squad's wallet, its upgrades and what it hands down to its members. The store is
 * filled before the world is built, and the first frame loads the balances and the starting letter
 * from it. Later changes are made through the squad's own methods, and the tests compare the value
 * in memory, the text on screen and the durable copy in the store. The last two tests cover the
 * letter given for free from level 28 and the event that reports it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/support/GameWorld.h"
#include "platform/random/Random.h"

using namespace platform;
using gametest::GameWorld;

namespace {

struct Squad : testing::Test {
  GameWorld world;

  // The level list is asked for a template, not for the level itself, so the number is mapped
  // first while the store keeps the real level.
  void start(std::int32_t level = 2) {
    world.levels.add(game::GameManager::templateNumber(level));
    world.store.setInt("level", level);
    world.build();
    world.frame();
  }
};

TEST_F(Squad, FirstRunLoadsTheWalletAndGivesEveryMemberTheStartingLetter) {
  world.memberCount = 2;
  world.store.setInt("Money", 250);
  world.store.setInt("Gem", 7);
  world.store.setInt("LevelIndex", 3);
  world.levels.add(2);
  world.store.setInt("level", 2);
  world.build();
  // Added between build() and the first frame, because it is the squad's first run that has to
  // remove it.
  world.members[1]->object().addComponent<Rigidbody>();
  world.frame();
  EXPECT_EQ(world.members[1]->getComponent<Rigidbody>(), nullptr)
      << "members move with the squad, not by physics";
  game::PlayerController& squad = *world.squad;
  EXPECT_EQ(squad.moneyValue, 250);
  EXPECT_EQ(squad.gemValue, 7);
  EXPECT_EQ(world.moneyText->text, "250");
  EXPECT_EQ(world.gemText->text, "7");
  EXPECT_EQ(squad.fireRate, 0.5f);
  EXPECT_EQ(squad.distance, 0.35f);
  EXPECT_EQ(squad.fireType, 1);
  for (game::ShootManager* member : world.members) {
    EXPECT_EQ(member->letterIndex, 3);
    EXPECT_EQ(member->fireRate, 0.5f);
    EXPECT_FALSE(member->canShoot);
    EXPECT_EQ(member->animator->currentState(), "idle");
    // Index 3 stands for 2^4 = 16.
    EXPECT_EQ(static_cast<UiText*>(member->valueTexts[0].get())->text, "16");
  }
}

TEST_F(Squad, TheMoneyCountUpShowsThreeStepsAndStoresOnceAtTheEnd) {
  world.store.setInt("Money", 10);
  start();
  // Starts the count of unflushed writes at zero, so whatever is counted later comes from
  // addMoney().
  world.store.flush();
  Random::seed(11);
  world.squad->addMoney(7);
  std::vector<std::string> shown{world.moneyText->text};
  std::size_t unflushedSeen = 0;
  for (int i = 0; i < 40; ++i) {
    world.frame();
    if (world.moneyText->text != shown.back()) {
      shown.push_back(world.moneyText->text);
      // The list begins with the old balance, so sizes 2 and 3 are the passing steps and size 4 is
      // the end. 7 is paid as 3 + 2 + 2, and the store keeps 10 until the last step.
      EXPECT_EQ(world.store.durable().at("Money"), shown.size() < 4 ? 10 : 17)
          << "the store sees only the end value";
    }
    // Summed over the frames, so a write left unflushed at the end of even one of them is noticed.
    unflushedSeen += world.store.unflushedCount();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "13", "15", "17"}));
  EXPECT_EQ(world.squad->moneyValue, 17);
  EXPECT_EQ(world.store.getInt("Money"), 17);
  EXPECT_EQ(unflushedSeen, 0u) << "never written without its flush";
}

TEST_F(Squad, CountUpsRunningTogetherAddUp) {
  start();
  // Both count-ups are under way at once. Each step has to add to the current balance; one that
  // wrote a total worked out at its start would wipe out the other's share.
  world.squad->addMoney(100);
  world.squad->addMoney(2);
  world.run(0.4);
  EXPECT_EQ(world.squad->moneyValue, 102);
  EXPECT_EQ(world.store.durable().at("Money"), 102);
}

TEST_F(Squad, SpendingNeedsTheBalanceAndEveryChangeIsFlushed) {
  world.store.setInt("Money", 30);
  world.store.setInt("Gem", 4);
  start();
  world.store.flush();
  // An unflushed key as a probe: the count stays at 1 if a refused spend touches nothing and drops
  // to 0 as soon as anything flushes.
  world.store.setInt("marker", 1);
  world.squad->useGem(5);
  EXPECT_EQ(world.squad->gemValue, 4);
  EXPECT_EQ(world.gemText->text, "4");
  EXPECT_EQ(world.store.unflushedCount(), 1u) << "nothing written, nothing flushed";
  world.squad->useGem(0);
  EXPECT_EQ(world.store.unflushedCount(), 0u) << "a spend of 0 still writes and flushes";
  EXPECT_EQ(world.store.durable().at("marker"), 1);
  world.squad->addGem(3);
  EXPECT_EQ(world.gemText->text, "7");
  EXPECT_EQ(world.store.durable().at("Gem"), 7);
  // Spending the whole balance is allowed, 30 of 30; the next call asks for 1 out of 0 and is
  // refused.
  world.squad->useMoney(30);
  EXPECT_EQ(world.moneyText->text, "0");
  EXPECT_EQ(world.store.durable().at("Money"), 0);
  world.squad->useMoney(1);
  EXPECT_EQ(world.squad->moneyValue, 0);
}

TEST_F(Squad, AFullWalletStaysFullAndNoSpendGivesMoney) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  world.store.setInt("Money", kMax - 5);
  world.store.setInt("Gem", kMax);
  world.store.setInt("LevelIndex", -4);
  start();
  EXPECT_EQ(world.squad->letterIndex, 0) << "an index the game never writes counts as none";
  // The balance is 5 short of the limit, so adding 7 would overflow by 2. It must stop at the
  // limit, since a wrapped sum would turn the wallet negative.
  world.squad->addMoney(7);
  world.run(0.5);
  EXPECT_EQ(world.squad->moneyValue, kMax);
  EXPECT_EQ(world.store.durable().at("Money"), kMax);
  world.squad->addGem(1);
  EXPECT_EQ(world.squad->gemValue, kMax);
  // A negative amount is not a way to earn: both balances must stay as they are.
  world.squad->useMoney(-5);
  world.squad->useGem(-5);
  EXPECT_EQ(world.squad->moneyValue, kMax);
  EXPECT_EQ(world.squad->gemValue, kMax);
  world.squad->updateDamage(kMax);
  // The bonus is already at the limit, and so is the letter index below; one more must leave them
  // there instead of wrapping round.
  world.squad->upgradeDamage(1);
  EXPECT_EQ(world.squad->damageBonus, kMax);
  world.squad->letterIndex = kMax;
  world.squad->increment2048Index();
  EXPECT_EQ(world.squad->letterIndex, kMax);
}

TEST_F(Squad, GateChangesOfFireRateAndRangeStayInsideTheirBounds) {
  start();
  game::PlayerController& squad = *world.squad;
  struct Case {
    float start;
    std::int32_t gate;
    float result;
  };
  // The result stays between 0.1 and 0.5. Gate 200 would go far below and stops at 0.1, gate -10
  // would go above 0.5, and a start of 0.05, already under the floor, is brought up to 0.1 by
  // either gate.
  for (const Case c : {Case{0.5f, 10, 0.45f}, Case{0.5f, 200, 0.1f}, Case{0.5f, -10, 0.5f},
                       Case{0.05f, 1, 0.1f}, Case{0.05f, -1, 0.1f}}) {
    squad.fireRate = c.start;
    squad.updateFireRate(c.gate);
    EXPECT_NEAR(squad.fireRate, c.result, 1e-6f) << c.start << " " << c.gate;
    EXPECT_EQ(world.members[0]->fireRate, squad.fireRate) << "handed to every member";
  }
  // A gate point is worth 0.01 within 0.35 to 0.75: 0.35 + 0.10 = 0.45, 0.7 + 0.10 stops at 0.75
  // and 0.4 - 0.20 stops at 0.35.
  for (const Case c : {Case{0.35f, 10, 0.45f}, Case{0.7f, 10, 0.75f}, Case{0.4f, -20, 0.35f}}) {
    squad.distance = c.start;
    squad.updateDistance(c.gate);
    EXPECT_NEAR(squad.distance, c.result, 1e-6f) << c.start << " " << c.gate;
  }
  squad.fireRate = 0.5f;
  // 0.5 - 0.45 = 0.05 lies below the floor of the gates and is kept.
  squad.upgradeFireRate(0.45f);
  EXPECT_NEAR(world.members[0]->fireRate, 0.05f, 1e-6f) << "shop upgrades have no bound";
}

TEST_F(Squad, DamageAndShootingTypeReachEveryMember) {
  world.memberCount = 2;
  world.store.setInt("LevelIndex", 1);
  start();
  world.squad->updateDamage(5);
  // Index 1 has a base damage of 16. With 5 added and 30 taken away the sum is -9, so the minimum
  // of 2 applies.
  EXPECT_EQ(world.members[1]->damage, 16 + 5);
  world.squad->upgradeDamage(-30);
  EXPECT_EQ(world.members[0]->damage, 2) << "never below minDamage";
  world.squad->updateFireType(3);
  EXPECT_EQ(world.members[1]->activePlayerTurrets, world.members[1]->tripleShotTurrets);
}

TEST_F(Squad, TheBiggestLetterAmongTheMembers) {
  world.memberCount = 3;
  start();
  world.members[0]->letterIndex = 1;
  world.members[1]->letterIndex = 4;
  world.members[2]->letterIndex = 2;
  EXPECT_EQ(world.squad->getBiggestLetter(), 4);
  // Walks the world's own list, which does not change while the members are detached. With no
  // member left under the squad the answer is 0.
  for (game::ShootManager* member : world.members) {
    member->object().setParent(nullptr);
  }
  EXPECT_EQ(world.squad->getBiggestLetter(), 0);
}

TEST_F(Squad, FromLevel28AStartingLetterOfZeroIsRaisedForFree) {
  std::vector<std::pair<double, std::int32_t>> raised;
  world.store.setInt("Gem", 4);
  world.levels.add(1);
  world.store.setInt("level", 28);
  world.build();
  // Registered before the first frame, because the first raise happens during it.
  world.squad->indexUpdateEvent->addListener(
      *world.squad, [&raised](game::PlayerController& squad, std::int32_t index) {
        raised.emplace_back(squad.scene().clock().time(), index);
      });
  world.frame();
  const double firstRun = world.scene.clock().time();
  EXPECT_EQ(world.squad->letterIndex, 1);
  EXPECT_EQ(world.store.durable().at("LevelIndex"), 1);
  EXPECT_EQ(world.squad->gemValue, 4) << "the shop has no price yet";
  EXPECT_EQ(world.store.durable().at("Gem"), 4);
  EXPECT_EQ(world.members[0]->letterIndex, 1);
  world.run(0.25);
  // Has to stop the test when it fails, as the lines below index both entries.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0], std::make_pair(firstRun, 1)) << "at once";
  EXPECT_EQ(raised[1].second, 1);
  // The delayed raise falls on a frame, so it may be off by up to one frame.
  EXPECT_NEAR(raised[1].first - firstRun, 0.2, world.frameSeconds) << "and 0.2 s later";
  EXPECT_EQ(world.shop->index2048Level(), 1);
  // By now the shop has its price. The raise came before that, which is why the 4 gems were not
  // touched.
  EXPECT_EQ(world.shop->index2048Price(), 8);
}

TEST_F(Squad, BelowLevel28OrWithALetterTheStartingLetterIsKept) {
  int raised = 0;
  world.store.setInt("LevelIndex", 2);
  world.levels.add(1);
  // Level 55 is well past 28, so the stored letter is what prevents the free raise. Just the event
  // 0.2 s later remains, carrying the index as loaded.
  world.store.setInt("level", 55);
  world.build();
  world.squad->indexUpdateEvent->addListener(*world.squad, [&raised](std::int32_t index) {
    EXPECT_EQ(index, 2);
    ++raised;
  });
  world.frame();
  EXPECT_EQ(world.squad->letterIndex, 2);
  EXPECT_EQ(raised, 0);
  world.run(0.25);
  EXPECT_EQ(raised, 1) << "only the delayed raise";
}

}  // namespace
