#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace testing_support {

/// Every call a Logger receives, as "name:call", in the order they came.
struct CallLog {
  std::vector<std::string> calls;

  void add(const std::string& who, const char* what) { calls.push_back(who + ":" + what); }
  [[nodiscard]] std::size_t count(const std::string& entry) const {
    std::size_t n = 0;
    for (const auto& call : calls) {
      n += call == entry ? 1u : 0u;
    }
    return n;
  }
  [[nodiscard]] std::ptrdiff_t indexOf(const std::string& entry) const {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == entry) {
        return static_cast<std::ptrdiff_t>(i);
      }
    }
    return -1;
  }
};

/// A behaviour that writes each of its calls to a log, under its object's name.
class Logger : public platform::Behaviour {
  SR_COMPONENT(Logger, platform::Behaviour)

 public:
  CallLog* log = nullptr;
  /// Where loggers without a log of their own write, such as copies of a template.
  static inline CallLog* sharedLog = nullptr;

 protected:
  void onCreate() override { write("create"); }
  void onEnable() override { write("enable"); }
  void onFirstRun() override { write("firstRun"); }
  void onFrame() override { write("frame"); }
  void onPhysicsStep() override { write("step"); }
  void onLateFrame() override { write("late"); }
  void onDisable() override { write("disable"); }
  void onDestroy() override { write("destroy"); }

 private:
  void write(const char* what) {
    if (CallLog* target = log != nullptr ? log : sharedLog) {
      target->add(object().name(), what);
    }
  }
};

}  // namespace testing_support
