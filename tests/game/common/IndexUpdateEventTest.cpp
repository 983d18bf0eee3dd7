/*
 * Checks which listeners an index event calls, and in what order, when the list or the owners
 * change, even during a raise. Ear listeners write their name and the index into the fixture's
 * shared call list, so comparing that list shows both order and omissions. A destroyed owner goes
 * only at the end of a frame, so the tests run endFrame before they expect silence.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/common/IndexUpdateEvent.h"
#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

using namespace platform;

namespace {

using Calls = std::vector<std::pair<int, std::int32_t>>;

/// A listener that notes who heard which index.
class Ear final : public Behaviour {
  SR_COMPONENT(Ear, Behaviour)

 public:
  int name = 0;
  Calls* calls = nullptr;

  void hear(std::int32_t index) { calls->emplace_back(name, index); }
};

struct IndexEvent : testing::Test {
  Scene scene;
  FrameLoop loop;
  game::IndexUpdateEvent event;
  Calls calls;

  Ear& ear(int name) {
    Ear& made = scene.createObject("Ear" + std::to_string(name)).addComponent<Ear>();
    made.name = name;
    made.calls = &calls;
    return made;
  }
  void endFrame() { loop.runFrame(scene, 1.0 / 60.0); }
};

TEST_F(IndexEvent, CallsListenersInTheOrderTheyWereAddedAndThoseAddedMeanwhileNextTime) {
  Ear& first = ear(1);
  Ear& second = ear(2);
  Ear& third = ear(3);
  event.addListener(first, &Ear::hear);
  event.addListener(second, [this, &third](Ear& self, std::int32_t index) {
    self.hear(index);
    event.addListener(third, &Ear::hear);
  });
  // Listener 2 adds a third during this raise, which still calls only the two it began with; the
  // third counts as a listener at once.
  event.invoke(4);
  EXPECT_EQ(calls, (Calls{{1, 4}, {2, 4}})) << "the one added while raising waits";
  EXPECT_EQ(event.listenerCount(), 3u);
}

TEST_F(IndexEvent, ListenersOfDestroyedOwnersAreSkipped) {
  Ear& kept = ear(1);
  Ear& goes = ear(2);
  Ear& alone = ear(3);
  event.addListener(kept, &Ear::hear);
  event.addListener(goes, &Ear::hear);
  event.addListener(alone, &Ear::hear);
  goes.object().destroy();
  event.invoke(1);
  EXPECT_EQ(calls, (Calls{{1, 1}, {2, 1}, {3, 1}})) << "still there until the frame ends";

  endFrame();
  alone.destroy();  // the behaviour alone, its object stays
  endFrame();
  calls.clear();
  event.invoke(2);
  EXPECT_EQ(calls, (Calls{{1, 2}})) << "neither a gone object nor a gone behaviour is called";
  // The two gone listeners are off the list too, not just passed over, once the event has been
  // raised again.
  EXPECT_EQ(event.listenerCount(), 1u);

  Ear& later = ear(4);
  event.addListener(later, &Ear::hear);
  calls.clear();
  event.invoke(3);
  EXPECT_EQ(calls, (Calls{{1, 3}, {4, 3}}));
}

TEST_F(IndexEvent, AListenerMayDestroyAnOtherOwnerAndAddOneWhileRaising) {
  Ear& first = ear(1);
  Ear& second = ear(2);
  Ear& third = ear(3);
  // Refs, unlike plain references, can be tested once their object is gone. In the second raise
  // doomed is empty, so the listener neither destroys again nor adds the newcomer twice, and 3
  // hears index 6 once.
  const Ref<Ear> doomed = second;
  const Ref<Ear> newcomer = third;
  event.addListener(first, [this, doomed, newcomer](Ear& self, std::int32_t index) {
    self.hear(index);
    if (doomed) {
      doomed->object().destroy();
      event.addListener(*newcomer, &Ear::hear);
    }
  });
  event.addListener(second, &Ear::hear);
  event.invoke(5);
  endFrame();
  calls.clear();
  event.invoke(6);
  EXPECT_EQ(calls, (Calls{{1, 6}, {3, 6}}));
}

}  // namespace
