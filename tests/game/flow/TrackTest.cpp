/*
 * Checks that a copied track stretches its floor and rails to the length of its level and moves
 * its finish line to the end. A small template is built in a scene of its own and copied into a
 * running scene, where the layout takes place. The results are read from the copy, and the
 * template must stay untouched.
 */
#include "game/flow/Track.h"

#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace {

using platform::Object;
using platform::Scene;
using platform::Vec3;

struct TrackTemplate {
  // The scene comes first because root and track refer into it and members are initialised in the
  // order of their declaration.
  Scene templates{Scene::Mode::Templates};
  Object& root = templates.createObject("Track");
  game::Track& track = root.addComponent<game::Track>();

  TrackTemplate() {
    // The z place and depth given here are arbitrary, since the layout replaces both. Widths,
    // heights and x places must survive it.
    track.floor = &piece("Floor", {0.0f, -0.25f, 3.0f}, {8.0f, 0.5f, 7.0f});
    track.railLeft = &piece("RailLeft", {-4.2f, 0.3f, 0.0f}, {0.4f, 0.6f, 1.0f});
    track.railRight = &piece("RailRight", {4.2f, 0.3f, 0.0f}, {0.4f, 0.6f, 1.0f});
    track.finishLine = &piece("FinishLine", {0.0f, 0.01f, 0.0f}, {8.0f, 0.05f, 1.5f});
  }

  Object& piece(const char* name, const Vec3& at, const Vec3& size) {
    Object& made = templates.createObject(name, &root);
    made.transform().setLocalPosition(at);
    made.transform().setLocalScale(size);
    return made;
  }
};

const Object& childNamed(const Object& root, std::string_view name) {
  for (const Object* child : root.children()) {
    if (child->name() == name) {
      return *child;
    }
  }
  // ADD_FAILURE lets the function go on and return, where ASSERT would need a void function.
  // Returning the root gives the caller a valid object to read.
  ADD_FAILURE() << "no " << name;
  return root;
}

TEST(Track, LaysTheFloorAndRailsFromBehindTheStartToPastTheFinishLineWhenTheLevelLoads) {
  struct Case {
    float length, behind, past;
  };
  for (const Case c : {Case{240.0f, 10.0f, 1.0f}, {30.0f, 0.0f, 0.0f}, {360.0f, 12.5f, 4.0f}}) {
    SCOPED_TRACE(c.length);
    TrackTemplate made;
    made.track.length = c.length;
    made.track.behindStart = c.behind;
    made.track.pastFinish = c.past;
    Scene running;
    // The parent stays at the origin, so world positions in the copy equal the places the layout
    // sets.
    Object& level = running.createObject("Level");
    const Object& track = running.instantiate(made.root, &level);

    const Object& finish = childNamed(track, "FinishLine");
    EXPECT_FLOAT_EQ(finish.transform().position().z, c.length);
    EXPECT_FLOAT_EQ(finish.transform().position().y, 0.01f) << "height kept";
    EXPECT_FLOAT_EQ(finish.transform().localScale().z, 1.5f) << "its depth kept";
    for (const char* name : {"Floor", "RailLeft", "RailRight"}) {
      SCOPED_TRACE(name);
      const Object& piece = childNamed(track, name);
      const float middle = piece.transform().position().z;
      const float half = piece.transform().localScale().z * 0.5f;
      // The two ends are checked instead of centre and size. For length 240 with 10 behind and 1
      // past, the piece is 251 long with its middle at 115.5, so it runs from -10 to 241.
      EXPECT_FLOAT_EQ(middle - half, -c.behind);
      EXPECT_FLOAT_EQ(middle + half, c.length + c.past);
    }
    EXPECT_FLOAT_EQ(childNamed(track, "RailLeft").transform().position().x, -4.2f);
    EXPECT_FLOAT_EQ(childNamed(track, "Floor").transform().localScale().x, 8.0f);

    // A second layout changes nothing.
    const Vec3 before = childNamed(track, "Floor").transform().position();
    // The layout has to compute from the track's lengths and not from where the pieces lie now, or
    // a repeated call would move them.
    track.getComponent<game::Track>()->layOut();
    EXPECT_EQ(childNamed(track, "Floor").transform().position(), before);
  }
}

TEST(Track, TheTemplateItselfIsNotLaidOut) {
  TrackTemplate made;
  made.track.length = 240.0f;
  Scene running;
  // The copy's piece references must lead to the copied children; if they still led to the
  // template's, this would move the template's finish line to 240.
  running.instantiate(made.root);
  EXPECT_FLOAT_EQ(childNamed(made.root, "FinishLine").transform().position().z, 0.0f)
      << "copies are laid out, the template stays as it was loaded";
}

}  // namespace
