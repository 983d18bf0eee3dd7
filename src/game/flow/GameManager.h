#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/random/SeededRandom.h"
#include "platform/ui/Text.h"

namespace game {

class LevelFillBar;
class Movement;
class MoveToDirection;
class UpgradeManager;

/// The level controller: the level number, the shared generator that moving
/// obstacles draw from, the level template, the start of a run and its endings
/// as the player sees them (HUD, fail panel, win panel).
class GameManager final : public platform::Behaviour {
  SR_COMPONENT(GameManager, platform::Behaviour)

 public:
  /// Levels above this replay the templates: level 28 plays template 1.
  static constexpr std::int32_t kTemplateCount = 27;

  /// The level controller of the current scene.
  static inline platform::Ref<GameManager> instance;

  // Scene data, and what the first run looks up.
  /// The player object (PlayerController, a MoveToDirection and a Movement).
  platform::Ref<platform::Object> mainPlayer;
  platform::Ref<MoveToDirection> mainPlayerMoveToDirection;
  platform::Ref<Movement> mainPlayerMovement;
  /// The level being played, 1 or more; read from "level" at creation.
  std::int32_t level = 1;
  /// The shared generator, seeded with the level: draw from it with GetRandomFloat.
  platform::SeededRandom rand{1};
  /// One bonus row (a template).
  platform::Ref<platform::Object> bonusPrefab;
  platform::Ref<platform::Object> startButton;
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::Text> nextLevelText;
  platform::Ref<LevelFillBar> levelFillBar;
  platform::Ref<platform::Object> gamePlayUiPanel;
  platform::Ref<platform::Object> failUiPanel;
  platform::Ref<platform::Object> winUiPanel;
  /// The confetti rain of a level done (a template).
  platform::Ref<platform::Object> rainConffetiPrefab;
  platform::Ref<platform::Object> upgradeGroup;
  platform::Ref<UpgradeManager> upgradeManager;
  /// The end of the track's platform; it lies under groundFloor and moves with it.
  platform::Ref<platform::Object> platformEnd;
  platform::Ref<platform::Object> groundFloor;
  /// One ring of the ring column (a template).
  platform::Ref<platform::Object> ringPrefab;
  std::vector<platform::Ref<platform::Object>> ringFallEndingObjects;

  /// The path of the level template that was copied in ("Levels/Level1"), or
  /// empty when none could be loaded; the copy itself.
  std::string loadedTemplate;
  platform::Ref<platform::Object> levelTemplate;

  static void describe(platform::TypeBuilder<GameManager>& type);

  /// The template a level plays: the level itself up to 27, then the
  /// remainder of a division by 27 (level 54 asks for template 0).
  [[nodiscard]] static std::int32_t templateNumber(std::int32_t level) noexcept;
  /// "Levels/Level" followed by the number.
  [[nodiscard]] static std::string templatePath(std::int32_t number);

  /// Starts the run (the start button).
  void StartGame();
  /// The squad crossed the finish line: the HUD goes.
  void playerFinishedLevel();
  /// The squad was wiped out before the finish: the fail panel scales in.
  void levelFailed();
  /// Confetti, the next level stored (no flush), the win panel 1.25 s later.
  void levelDone();
  void activateWinPanel();
  /// Loads the game scene afresh (the panels' buttons).
  void reload();
  /// A value in [minimum, maximum) from the shared generator.
  float GetRandomFloat(float minimum, float maximum);

  /// Lays the bonus rows behind the finish line and starts the progress bar.
  void generateAlphabetCardBonusPlatform();
  /// Builds the ring column down to `playerLevel`, at most bonus::kMaxRings
  /// rings (the last letters before it for a bigger one); returns the landing
  /// ring's world position, the origin for a negative level.
  platform::Vec3 buildFinalRings(std::int32_t playerLevel);
  /// Shows the ring-fall ending objects; their shooter takes the squad's
  /// biggest letter.
  void ringFallDone();

 protected:
  void onCreate() override;
  void onFirstRun() override;

 private:
  /// Copies the level's template in from the resources provided to the scene.
  void loadLevelTemplate();
  /// Makes the ring column and the confetti rain ahead of time, inactive, so
  /// that the finish shows them without making scene objects in the middle of
  /// play.
  void prepareFinish();
  /// Ring `n` of the column (0 for the top), made now if it was not made ahead
  /// of time; null without a ring template.
  platform::Object* columnRing(std::size_t n);

  /// The rings made for the column, inactive until buildFinalRings shows them.
  std::vector<platform::Ref<platform::Object>> ringColumn_;
  /// The confetti rain, inactive until levelDone sets it off.
  platform::Ref<platform::Object> confettiRain_;
};

}  // namespace game
