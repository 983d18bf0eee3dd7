#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

/// A wall across the track that shows a number: a letter of index `level`
/// (2^(level + 1)). Whatever enters its trigger makes it test the squad: a
/// squad whose biggest letter reaches `level` shatters the wall and runs on;
/// otherwise the wall takes the lead member, once (`isUsed`), and stands.
///
/// The level follows the starting letter: every index update event adds the
/// letter it carries, so two events add both (unlike a loose shooter's set-up,
/// which counts from its fixed level each time). The `orphans` are children
/// in the scene data that are set loose at the first run and outlive the wall.
class CheckPoint final : public platform::Behaviour {
  SR_COMPONENT(CheckPoint, platform::Behaviour)

 public:
  /// The letter index the squad's biggest letter must reach (scene data,
  /// raised by index updates).
  std::int32_t level = 0;
  /// Shows 2^(level + 1) (scene data, required).
  platform::Ref<platform::Text> vText;
  /// Children that stay where they are when the wall goes (scene data).
  std::vector<platform::Ref<platform::Object>> orphans;
  /// The wall has taken a member.
  bool isUsed = false;

  static void describe(platform::TypeBuilder<CheckPoint>& type);

  /// Adds `difference` to the level and shows the new number.
  void adjustLevel(std::int32_t difference);

  void onTrigger(platform::Collider& other) override;

 protected:
  void onFirstRun() override;

 private:
  void showLevel();
};

}  // namespace game
