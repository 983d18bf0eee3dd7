#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/time/FrameLoop.h"

namespace timed_test {

/// A behaviour that runs a test's code in its per-frame call and notes where
/// its routines and delayed calls got to, with the frame they got there in.
struct Host : platform::Behaviour {
  SR_COMPONENT(Host, platform::Behaviour)

 public:
  std::function<void(Host&)> onEachFrame;
  std::vector<std::string> log;
  std::vector<std::uint64_t> frames;

  void note(const std::string& what) {
    log.push_back(what);
    frames.push_back(scene().clock().frameCount());
  }
  [[nodiscard]] std::uint64_t frameNow() const { return scene().clock().frameCount(); }

 protected:
  void onFrame() override {
    if (onEachFrame) {
      onEachFrame(*this);
    }
  }
  void onLateFrame() override {
    if (lateNotes) {
      note("late");
    }
  }

 public:
  bool lateNotes = false;
};

/// A scene with one host, driven with fixed frames.
struct TimedScene {
  platform::Scene scene;
  platform::FrameLoop loop;
  Host* host = nullptr;
  platform::Object* object = nullptr;

  TimedScene() {
    object = &scene.createObject("host");
    host = &object->addComponent<Host>();
  }
  void run(int frames, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      loop.runFrame(scene, seconds);
    }
  }
};

}  // namespace timed_test
