/*
 * Checks how the pool fills, lends and grows, using bare templates and a frame loop without the
 * rest of the game. makePool only stores the entries; the copies appear when the first frame runs,
 * so a test runs one before asking for any. Each entry gives a template, a starting count and
 * whether it may grow. Requests go by tag, and a copy counts as free while it is inactive, so the
 * tests borrow and return copies with setActive alone.
 */
#include <gtest/gtest.h>

#include "game/shooting/ObjectPooler.h"
#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

using namespace platform;
using game::ObjectPooler;

namespace {

struct PoolFixture : testing::Test {
  // Declared before the scene and so destroyed after it, which keeps the templates alive as long
  // as the pool whose entries refer to them.
  Scene templates{Scene::Mode::Templates};
  Scene scene;
  FrameLoop loop;

  Object& makeTemplate(const char* name, const char* tag) {
    Object& object = templates.createObject(name);
    object.setTag(tag);
    return object;
  }
  ObjectPooler& makePool(std::vector<game::ObjectPoolItem> items) {
    // The batch stays open until the function returns, so the entries are already in place when it
    // closes.
    Scene::Batch load(scene);
    auto& pool = scene.createObject("pool").addComponent<ObjectPooler>();
    pool.itemsToPool = std::move(items);
    return pool;
  }
};

TEST_F(PoolFixture, FillsAtFirstRunInEntryOrderAndHandsOutTheFirstFreeCopy) {
  Object& bullet = makeTemplate("bullet", "Bullet");
  Object& splat = makeTemplate("splat", "Splat");
  ObjectPooler& pool = makePool({{bullet, 2, false}, {splat, 1, true}});
  EXPECT_EQ(ObjectPooler::SharedInstance.get(), &pool) << "set at creation";
  EXPECT_TRUE(pool.pooledObjects().empty());
  loop.runFrame(scene, 1.0 / 60.0);

  // Two bullets and then one splash, so index 2 is the first copy of the second entry.
  const auto& copies = pool.pooledObjects();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0]->tag(), "Bullet");
  EXPECT_EQ(copies[2]->tag(), "Splat");
  for (const auto& copy : copies) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), nullptr) << "copies sit at the scene root";
  }

  Object* first = pool.GetPooledObject("Bullet");
  EXPECT_EQ(first, copies[0].get());
  EXPECT_EQ(pool.GetPooledObject("Bullet"), first) << "taken only once turned active";
  first->setActive(true);
  Object* second = pool.GetPooledObject("Bullet");
  EXPECT_EQ(second, copies[1].get());
  second->setActive(true);
  // Both copies are active and the entry's last field is false, so the answer is null, not a third
  // copy.
  EXPECT_EQ(pool.GetPooledObject("Bullet"), nullptr) << "full and may not grow";
  first->setActive(false);
  EXPECT_EQ(pool.GetPooledObject("Bullet"), first) << "back in the pool once inactive";
  // The template is named "bullet" but tagged "Bullet", so this also shows that the name is not
  // used as a key.
  EXPECT_EQ(pool.GetPooledObject("bullet"), nullptr) << "keys are case-sensitive";
  EXPECT_EQ(pool.GetPooledObject("Nothing"), nullptr);
}

TEST_F(PoolFixture, GrowsOnlyEntriesThatMayAndKeepsWhatItGrew) {
  Object& effect = makeTemplate("coins", "GoldCoinBlast");
  // With a count of 0 nothing is made up front, and the first request has to create the copy.
  ObjectPooler& pool = makePool({{effect, 0, true}});
  loop.runFrame(scene, 1.0 / 60.0);
  EXPECT_TRUE(pool.pooledObjects().empty());
  Object* made = pool.GetPooledObject("GoldCoinBlast");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->activeSelf());
  EXPECT_EQ(pool.pooledObjects().size(), 1u);
  made->setActive(true);
  Object* another = pool.GetPooledObject("GoldCoinBlast");
  EXPECT_NE(another, made);
  EXPECT_EQ(pool.pooledObjects().size(), 2u);
  another->setActive(true);
  made->setActive(false);
  // The other copy is still active here, so the pool must find the returned one again before it
  // thinks of growing.
  EXPECT_EQ(pool.GetPooledObject("GoldCoinBlast"), made) << "grown copies are found again";
}

TEST_F(PoolFixture, TwoEntriesSharingAKeyServeInCreationOrderAndTheFirstGrowableGrows) {
  Object& small = makeTemplate("small", "Splat");
  Object& big = makeTemplate("big", "Splat");
  Object& growable = makeTemplate("growable", "Splat");
  // The first two entries have one copy each and may not grow; the third has none but may. Two
  // requests use up "small" and "big", and the third creates a "growable". Copies keep their
  // template's name, which is how the test tells the entries apart.
  ObjectPooler& pool = makePool({{small, 1, false}, {big, 1, false}, {growable, 0, true}});
  loop.runFrame(scene, 1.0 / 60.0);
  Object* a = pool.GetPooledObject("Splat");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "small");
  a->setActive(true);
  Object* b = pool.GetPooledObject("Splat");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name(), "big");
  b->setActive(true);
  Object* c = pool.GetPooledObject("Splat");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "growable") << "entries that may not grow are passed over";
}

}  // namespace
