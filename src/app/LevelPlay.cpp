/*
 * Plays a level with the bot from a store of its own and measures how it went. One game is started
 * for all tries; each try steps frames and reads the managers, the panels and the store after
 * every one, without pressing anything itself. Between tries the frames go on until the bot's
 * retry has loaded the scene again. The count of scene loads is what tells one try from the next.
 */
#include "app/LevelPlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "app/RunDifficulty.h"
#include "game/common/LetterIndex.h"
#include "game/flow/GameManager.h"
#include "game/shooting/ShootManager.h"
#include "game/squad/PlayerController.h"
#include "platform/core/Report.h"
#include "platform/data/SceneManager.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;
/// Template 0 is first played at the second multiple of the template count.
constexpr std::int32_t kFirstLevelOfTemplateZero = 2 * game::GameManager::kTemplateCount;

/// A fresh folder for one play's store, removed with this object.
class PlayFolder {
 public:
  // mkdtemp writes the real name over the X's in `pattern`. On failure `path_` stays empty, which
  // playLevel checks and which leaves the destructor nothing to remove.
  PlayFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "squadrun-play-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  // Not copyable: the first copy to go would remove the folder under the other.
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;
  ~PlayFolder() {
    std::error_code error;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, error);
    }
  }
  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

bool shown(const platform::Ref<platform::Object>& object) {
  return object && object->activeInHierarchy();
}

int memberCount(const game::PlayerController& squad) {
  int count = 0;
  for (const platform::Object* child : squad.object().children()) {
    count += child->getComponent<game::ShootManager>() != nullptr ? 1 : 0;
  }
  return count;
}

/// The lead member's letter index, or -1 with no member left.
std::int32_t leadLetterOf(const game::PlayerController& squad) {
  // The lead is the first child, in child order, that has a ShootManager.
  for (const platform::Object* child : squad.object().children()) {
    if (const auto* member = child->getComponent<game::ShootManager>()) {
      return member->letterIndex;
    }
  }
  return -1;
}

/// Plays the scene loaded now until its level is won or failed, the scene
/// reloads or `frames` frames have run, and tells how it went in `outcome`.
void playOneTry(GameApp& game, std::int32_t level, std::int64_t frames, LevelOutcome& outcome) {
  const platform::Scene* scene = game.runtime().scene();
  const std::uint64_t load = game.runtime().scenes().loads();
  // The same outcome is passed in for each try, so what the last try left has to be cleared.
  outcome.won = false;
  outcome.failed = false;
  outcome.moneyEarned = 0;
  outcome.leadLetter = -1;
  outcome.membersLost = 0;
  double startedAt = -1.0;
  double finishedAt = -1.0;
  double lastTime = 0.0;
  std::int32_t startMoney = 0;
  int startMembers = 0;
  RunDifficulty difficulty;
  difficulty.listen(true);
  for (std::int64_t i = 0; i < frames && !game.wantsToQuit(); ++i) {
    game.frame(kFrame);
    // Checked before `scene` is used again, since the pointer was taken for this load and a reload
    // replaces the scene.
    if (game.runtime().scenes().loads() != load) {
      break;  // a reload: the bot pressed on after the end it was not told of
    }
    const game::GameManager* flow = game::GameManager::instance.get();
    const game::PlayerController* squad = game::PlayerController::instance.get();
    if (flow == nullptr || squad == nullptr) {
      break;
    }
    const double now = scene->clock().time();
    lastTime = now;
    // Until the start button is gone, frames count towards the limit but not towards the seconds
    // played. The frame that finds it gone only records the starting values; measuring begins with
    // the next.
    if (startedAt < 0.0) {
      if (!shown(flow->startButton)) {
        startedAt = now;
        startMoney = squad->moneyValue;
        startMembers = memberCount(*squad);
      }
      continue;
    }
    if (finishedAt < 0.0) {
      // Until the finish line hides the HUD the squad is still on the track.
      outcome.leadLetter = leadLetterOf(*squad);
      // The net loss since the start: 5 members down to 3 gives 2, while 3 grown to 5 gives 0 and
      // not -2.
      outcome.membersLost = std::max(0, startMembers - memberCount(*squad));
      if (!shown(flow->gamePlayUiPanel)) {
        finishedAt = now;
        difficulty.listen(false);
      } else {
        difficulty.observe(*scene, squad->object());
      }
    }
    // Still followed after the finish line, so money from there to the end of the level counts,
    // though the seconds stop at the line.
    outcome.moneyEarned = squad->moneyValue - startMoney;
    // The win is read from the store: the level number kept there has moved past the one played.
    outcome.won = game.runtime().store().getInt("level") > level;
    outcome.failed = shown(flow->failUiPanel);
    if (outcome.won || outcome.failed) {
      break;
    }
  }
  // Covers the tries that ended before the finish line, where listening is still on.
  difficulty.listen(false);
  outcome.squeezes = difficulty.squeezes();
  outcome.tightestWall = difficulty.tightestWall();
  // A start seen at 2.0 s and a finish at 43.2 s give 41.2 s. Without a finish the last frame's
  // time stands in, and a try that never started gives 0.
  const double end = finishedAt >= 0.0 ? finishedAt : lastTime;
  outcome.seconds = startedAt >= 0.0 ? end - startedAt : 0.0;
}

}  // namespace

std::int32_t firstLevelOf(std::int32_t templateNumber) noexcept {
  return templateNumber == 0 ? kFirstLevelOfTemplateZero : templateNumber;
}

std::int32_t levelOf(std::int32_t templateNumber, std::int32_t replay) noexcept {
  // With 27 templates, template 5 at replay 2 is level 5 + 54 = 59, and template 0 at replay 1 is
  // 54 + 27 = 81.
  return firstLevelOf(templateNumber) + replay * game::GameManager::kTemplateCount;
}

LevelOutcome playLevel(const std::filesystem::path& assetsRoot, std::int32_t templateNumber,
                       bool steers, double limitSeconds, std::int32_t replay, int tries) {
  LevelOutcome outcome;
  // Declared before the game, so it is destroyed after it and the folder outlives everything that
  // uses it.
  PlayFolder folder;
  if (folder.path().empty()) {
    platform::report("cannot make a folder for the play of Levels/Level" +
                     std::to_string(templateNumber));
    return outcome;
  }
  const std::int32_t level = levelOf(templateNumber, replay);
  Options options;
  options.command = Options::Command::Sim;
  options.dataDir = folder.path().string();
  options.sets = {{"level", level}};
  options.seed = 1;
  options.autoplay = true;
  options.autoplaySteers = steers;
  GameApp game(options, nullptr, assetsRoot);
  if (!game.init()) {
    return outcome;
  }
  outcome.ran = true;
  // The limit holds for each try by itself, and the wait for a reload may take as many frames
  // again.
  const auto frames = static_cast<std::int64_t>(std::ceil(limitSeconds / kFrame));
  for (outcome.tries = 1;; ++outcome.tries) {
    playOneTry(game, level, frames, outcome);
    // Only a loss is tried again; a win or a try that ran out of time ends the play. The first try
    // is played even when `tries` is below 1.
    if (outcome.won || !outcome.failed || outcome.tries >= tries) {
      break;
    }
    // The bot presses the fail panel's retry: the level loads again.
    const std::uint64_t load = game.runtime().scenes().loads();
    for (std::int64_t i = 0; i < frames && game.runtime().scenes().loads() == load; ++i) {
      game.frame(kFrame);
    }
    // No reload came within the limit, so the loss stands as the outcome.
    if (game.runtime().scenes().loads() == load) {
      break;
    }
  }
  game.shutdown();
  return outcome;
}

std::string describe(const LevelOutcome& outcome) {
  if (!outcome.ran) {
    return "did not start";
  }
  const std::string lead =
      outcome.leadLetter < 0 ? "-" : std::to_string(game::letterValue(outcome.leadLetter));
  // kNoWall is an integer like the margins, so it is tested before the sign. The plus is added by
  // hand: 0 prints as "+0", and -2 brings its own sign.
  const std::string wall = outcome.tightestWall == RunDifficulty::kNoWall ? " -"
                           : outcome.tightestWall >= 0 ? "+" + std::to_string(outcome.tightestWall)
                                                       : std::to_string(outcome.tightestWall);
  char text[160];
  std::snprintf(text, sizeof text,
                "%-4s %5.1f s  money %5d  lead %5s  lost %2d  squeezes %2d  wall %s",
                outcome.won ? "won" : (outcome.failed ? "lost" : "slow"), outcome.seconds,
                static_cast<int>(outcome.moneyEarned), lead.c_str(), outcome.membersLost,
                outcome.squeezes, wall.c_str());
  return text;
}

}  // namespace app
