/*
 * Pins down when a scene calls its behaviours: creation, enabling, first run, frame, late,
 * disabling and destruction. Loggers write each call as "name:call" into a CallLog, and a
 * FrameLoop drives the scene one frame at a time, so the tests can compare positions and counts in
 * the log. Hooks run a test's own code from inside a call, to change the scene while it is being
 * walked. A log that a scene's components still write to has to outlive that scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"
#include "support/CallLog.h"

using namespace platform;
using testing_support::CallLog;
using testing_support::Logger;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The batch ends on return, so create and enable are already logged by then, unless an outer batch
// is still open or the object sits under an inactive parent. The scene owns the returned logger.
Logger& addLogger(Scene& scene, CallLog& log, const char* name, Object* parent = nullptr) {
  Scene::Batch batch(scene);  // so that the log is set before the creation calls
  Object& object = scene.createObject(name, parent);
  Logger& logger = object.addComponent<Logger>();
  logger.log = &log;
  return logger;
}

/// Runs a callback from inside a chosen call, to change the scene mid-walk.
class Hook : public Behaviour {
  SR_COMPONENT(Hook, Behaviour)

 public:
  std::function<void(Hook&)> onFirst;
  std::function<void(Hook&)> everyFrame;

 protected:
  void onFirstRun() override {
    // Calling an empty std::function throws, so a test may set just the callback it needs.
    if (onFirst) {
      onFirst(*this);
    }
  }
  void onFrame() override {
    if (everyFrame) {
      everyFrame(*this);
    }
  }
};

TEST(BehaviourLifecycle, SceneLoadCreatesEverythingBeforeAnyFirstRun) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  {
    Scene::Batch load(scene);
    Logger& a = addLogger(scene, log, "a");
    addLogger(scene, log, "b", &a.object());
    addLogger(scene, log, "c");
    EXPECT_TRUE(log.calls.empty()) << "creation calls wait for the end of the load";
  }
  loop.runFrame(scene, kFrame);

  // The earliest first run of the three is the bar for every creation: even "c", made last, must
  // be created and enabled before "a" runs first. After that, order is checked within each object
  // and not between objects.
  const std::ptrdiff_t firstRun =
      std::min({log.indexOf("a:firstRun"), log.indexOf("b:firstRun"), log.indexOf("c:firstRun")});
  ASSERT_GE(firstRun, 0);
  for (const char* name : {"a", "b", "c"}) {
    const std::string who = name;
    EXPECT_LT(log.indexOf(who + ":create"), firstRun);
    EXPECT_LT(log.indexOf(who + ":enable"), firstRun);
    EXPECT_LT(log.indexOf(who + ":firstRun"), log.indexOf(who + ":frame"));
    EXPECT_LT(log.indexOf(who + ":frame"), log.indexOf(who + ":late"));
  }
}

TEST(BehaviourLifecycle, DisabledBehaviourFirstRunsInTheFrameAfterItIsEnabled) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  Logger& logger = addLogger(scene, log, "x");
  logger.setEnabled(false);
  // Drops the create, enable and disable logged so far, so the counts below start from zero. That
  // is why the second disable further down is counted as 1.
  log.calls.clear();

  loop.runFrame(scene, kFrame);
  loop.runFrame(scene, kFrame);
  EXPECT_EQ(log.count("x:firstRun"), 0u);
  EXPECT_EQ(log.count("x:frame"), 0u);

  logger.setEnabled(true);
  EXPECT_EQ(log.count("x:enable"), 1u);
  EXPECT_EQ(log.count("x:firstRun"), 0u) << "first run waits for the next frame";
  loop.runFrame(scene, kFrame);
  EXPECT_EQ(log.count("x:firstRun"), 1u);
  EXPECT_EQ(log.count("x:frame"), 1u);

  logger.setEnabled(false);
  // Switched off and on between two frames: this logs another disable and enable, but must not
  // bring back the first run.
  logger.setEnabled(true);
  loop.runFrame(scene, kFrame);
  EXPECT_EQ(log.count("x:firstRun"), 1u) << "a behaviour runs first only once";
  EXPECT_EQ(log.count("x:enable"), 2u);
  EXPECT_EQ(log.count("x:disable"), 1u);
}

TEST(BehaviourLifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  Object& parent = scene.createObject("parent");
  parent.setActive(false);
  // The parent is already inactive, so adding the child logs nothing, not even its creation.
  addLogger(scene, log, "child", &parent);
  loop.runFrame(scene, kFrame);
  EXPECT_TRUE(log.calls.empty());

  parent.setActive(true);
  // No frame runs in between: activating the parent makes these calls at once. Later activations
  // repeat the enable but not the create.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"child:create", "child:enable"}));
  parent.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(log.count("child:create"), 1u);
  EXPECT_EQ(log.count("child:disable"), 1u);
  EXPECT_EQ(log.count("child:enable"), 2u);
}

TEST(BehaviourLifecycle, ActiveInHierarchyFollowsEveryAncestor) {
  Scene scene;
  Object& a = scene.createObject("a");
  Object& b = scene.createObject("b", &a);
  Object& c = scene.createObject("c", &b);
  b.setActive(false);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());
  // activeSelf is the object's own flag and stays true while an ancestor is inactive;
  // activeInHierarchy also needs every ancestor to be active.
  EXPECT_TRUE(c.activeSelf());

  a.setActive(false);
  b.setActive(true);
  EXPECT_FALSE(c.activeInHierarchy()) << "a is still inactive";
  a.setActive(true);
  EXPECT_TRUE(c.activeInHierarchy());

  Object& outside = scene.createObject("outside");
  outside.setActive(false);
  c.setParent(&outside);
  EXPECT_FALSE(c.activeInHierarchy()) << "re-parenting under an inactive object deactivates";
}

TEST(BehaviourLifecycle, RemovalTakesEffectAtTheEndOfTheFrame) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  Logger& doomed = addLogger(scene, log, "doomed");
  addLogger(scene, log, "child", &doomed.object());
  // A Ref turns false once its target is gone, so it can be tested after the frame, when a plain
  // reference would dangle.
  Ref<Object> ref = doomed.object();
  Ref<Logger> componentRef = doomed;
  Hook& killer = scene.createObject("killer").addComponent<Hook>();
  bool seenDuringFrame = false;
  killer.everyFrame = [&](Hook& self) {
    // Tested before use, as the callback would run again in a later frame, when the object no
    // longer exists.
    if (ref) {
      self.scene().destroy(*ref);
      // Still there and findable until the frame ends.
      seenDuringFrame = ref && scene.find("doomed") != nullptr && ref->isDestroying();
    }
  };

  loop.runFrame(scene, kFrame);
  EXPECT_TRUE(seenDuringFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(scene.find("doomed"), nullptr);
  EXPECT_EQ(scene.find("child"), nullptr);
  EXPECT_EQ(log.count("doomed:late"), 1u) << "the dying object still gets this frame's calls";
  EXPECT_EQ(log.count("doomed:destroy"), 1u);
  EXPECT_EQ(log.count("child:destroy"), 1u);
  EXPECT_LT(log.indexOf("doomed:disable"), log.indexOf("doomed:destroy"));
}

TEST(BehaviourLifecycle, DelayedRemovalWaitsForGameTime) {
  Scene scene;
  FrameLoop loop;
  Object& object = scene.createObject("later");
  Ref<Object> ref = object;
  object.destroy(0.1);
  int frames = 0;
  // The bound of 100 keeps the loop finite if the object is not removed. Steps of 1/60 s are
  // rounded in binary and need not add up to exactly 0.1, so the expected count also covers how
  // the two times are compared.
  while (ref && frames < 100) {
    loop.runFrame(scene, kFrame);
    ++frames;
  }
  // 0.1 s is six frames of 1/60 s; the object goes at the end of the sixth.
  EXPECT_EQ(frames, 6);
}

TEST(BehaviourLifecycle, RemovingOnlyAComponentKeepsTheObject) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  Logger& logger = addLogger(scene, log, "x");
  Ref<Object> object = logger.object();
  Ref<Logger> ref = logger;
  // Destroys the component alone. As with objects, the removal is checked after a frame has run.
  logger.destroy();
  loop.runFrame(scene, kFrame);
  EXPECT_FALSE(ref);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->getComponent<Logger>(), nullptr);
  EXPECT_EQ(log.count("x:destroy"), 1u);
}

TEST(BehaviourLifecycle, ChangesMadeDuringAWalkAreSafe) {
  CallLog log;  // outlives the scene, whose teardown still logs
  Scene scene;
  FrameLoop loop;
  // Made before the sibling, so that its onFrame comes first and the sibling can be disabled
  // before its turn.
  Hook& hook = scene.createObject("hook").addComponent<Hook>();
  Logger& sibling = addLogger(scene, log, "sibling");
  Ref<Object> spawned;
  hook.everyFrame = [&](Hook& self) {
    // `spawned` also marks the work as done, so the changes happen once.
    if (!spawned) {
      // Add an object, disable a sibling, re-parent and destroy, all mid-walk.
      Logger& made = addLogger(self.scene(), log, "spawned");
      spawned = made.object();
      sibling.setEnabled(false);
      sibling.object().setParent(&made.object());
      // The hook destroys its own object from inside its callback. Removal waits for the end of
      // the frame, so the std::function being run is not destroyed under itself.
      self.object().destroy();
    }
  };
  loop.runFrame(scene, kFrame);
  EXPECT_EQ(log.count("spawned:create"), 1u);
  EXPECT_EQ(log.count("spawned:frame"), 0u) << "made this frame: first run comes next frame";
  EXPECT_EQ(log.count("sibling:frame"), 0u) << "disabled before its turn came";
  loop.runFrame(scene, kFrame);
  EXPECT_EQ(log.count("spawned:firstRun"), 1u);
  EXPECT_EQ(log.count("spawned:frame"), 1u);
  EXPECT_EQ(spawned->child(0), &sibling.object());
}

TEST(BehaviourLifecycle, FirstRunThatCopiesATemplateFirstRunsTheCopiesInTheSameFrame) {
  // Declared before the log and thus destroyed after it, which works because a template scene does
  // not call its components, even at teardown.
  Scene templates(Scene::Mode::Templates);
  CallLog log;
  // The copy is made inside instantiate(), where the test has no chance to set its `log`, so the
  // loggers find their log through this static pointer.
  Logger::sharedLog = &log;
  Object& prefab = templates.createObject("prefab");
  prefab.addComponent<Logger>();
  EXPECT_TRUE(log.calls.empty()) << "template scenes never call their components";

  Scene scene;
  FrameLoop loop;
  Hook& hook = scene.createObject("level").addComponent<Hook>();
  hook.onFirst = [&](Hook& self) { self.scene().instantiate(prefab); };
  loop.runFrame(scene, kFrame);
  // The complete list, in order: the copy is created during another behaviour's first run and
  // still gets its own first run, frame and late calls in that frame.
  EXPECT_EQ(log.calls,
            (std::vector<std::string>{"prefab:create", "prefab:enable", "prefab:firstRun",
                                      "prefab:frame", "prefab:late"}));
  // The pointer is static and the log is local, so it must be cleared before the log goes, or
  // later tests would be left with a dangling pointer.
  Logger::sharedLog = nullptr;
}

TEST(BehaviourLifecycle, FindWithTagSkipsInactiveObjects) {
  Scene scene;
  // Made first, so a search that ignored activity would come to this object before the active one.
  Object& hidden = scene.createObject("hidden");
  hidden.setTag("Player");
  hidden.setActive(false);
  EXPECT_EQ(scene.findWithTag("Player"), nullptr);
  Object& shown = scene.createObject("shown");
  shown.setTag("Player");
  EXPECT_EQ(scene.findWithTag("Player"), &shown);
  EXPECT_TRUE(shown.compareTag("Player"));
}

TEST(BehaviourLifecycle, ComponentLookupsWalkParentsAndChildren) {
  Scene scene;
  Object& root = scene.createObject("root");
  Object& middle = scene.createObject("middle", &root);
  Object& leaf = scene.createObject("leaf", &middle);
  Logger& onRoot = root.addComponent<Logger>();
  Hook& onLeaf = leaf.addComponent<Hook>();

  // The search climbs past "middle", which has no Logger, to reach the root.
  EXPECT_EQ(leaf.getComponentInParent<Logger>(), &onRoot);
  EXPECT_EQ(root.getComponentInChildren<Hook>(), &onLeaf);
  EXPECT_EQ(root.getComponent<Hook>(), nullptr);
  EXPECT_EQ(leaf.getComponent<Behaviour>(), &onLeaf) << "lookup by base class";
  middle.setActive(false);
  // The leaf's own flag is still set, but its parent is inactive, so the default search skips it;
  // passing true includes inactive objects.
  EXPECT_EQ(root.getComponentInChildren<Hook>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Hook>(true), &onLeaf);
}

TEST(BehaviourLifecycle, SceneTeardownRunsDestroyCalls) {
  CallLog log;
  {
    Scene scene;
    // No frame is run, so this behaviour has had no first run, yet teardown must still disable and
    // destroy it.
    addLogger(scene, log, "a");
  }
  EXPECT_EQ(log.count("a:disable"), 1u);
  EXPECT_EQ(log.count("a:destroy"), 1u);
}

}  // namespace
