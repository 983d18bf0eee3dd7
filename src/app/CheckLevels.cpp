/*
 * Checks the level templates and, on request, plays them. checkLevels first runs checkData, which
 * loads the game scene, lays out each .json template in resources/Levels and writes what it finds
 * to the report. Only if that returns 0 and play was asked for does playEach run the levels
 * through playLevel. Apart from the report and the exit code nothing passes between the two
 * stages, so the folder is listed again for the second. Both match file stems against the names
 * GameManager::templatePath gives.
 */
#include "app/CheckLevels.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/LevelPlay.h"
#include "app/LevelToolScene.h"
#include "app/TrackCheck.h"
#include "game/flow/GameManager.h"
#include "game/squad/MainPlayerMovement.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"

namespace app {

namespace {

// Declared ahead because checkLevels calls it before its definition; the two unnamed namespaces
// are one and the same within this source file.
int checkData(const std::filesystem::path& assetsRoot, std::ostream& report, bool complete);

/// The tries a replay may take: a player retries a lost level.
constexpr int kReplayTries = 4;

/// The template that GameManager plays when a level's own is missing.
constexpr std::int32_t kFallbackTemplate = 1;

/// Every file in the templates' folder, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception, and checkData then reports that there is no template.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so sorting keeps reports repeatable. The order is that of
  // text: Level10.json comes before Level2.json.
  std::sort(names.begin(), names.end());
  return names;
}

/// The template paths the game asks for: "Levels/Level0" to the last template.
std::set<std::string> askedFor() {
  std::set<std::string> paths;
  // Both ends count, so this gives kTemplateCount + 1 names: a count of 27 gives 28.
  for (std::int32_t number = 0; number <= game::GameManager::kTemplateCount; ++number) {
    paths.insert(game::GameManager::templatePath(number));
  }
  return paths;
}

/// Plays every template the game asks for that is in the folder, in number
/// order; false when the bot loses one.
bool playEach(const std::filesystem::path& assetsRoot, const std::set<std::string>& found, int only,
              int replay, std::ostream& report) {
  bool allWon = true;
  int botWins = 0;
  int straightWins = 0;
  int played = 0;
  for (std::int32_t number = 0; number <= game::GameManager::kTemplateCount; ++number) {
    const std::string path = game::GameManager::templatePath(number);
    // A negative number in only means every template. One that is not in the folder is passed over
    // silently, since checkData has already named it as missing.
    if (!found.contains(path) || (only >= 0 && number != only)) {
      continue;
    }
    // By the help text's rule of level + 27 K, template 27 at replay 1 is level 54, a multiple of
    // 27, and is skipped. Template 0 is exempt, being the one such levels play. A skip changes
    // neither the counts nor allWon.
    if (replay > 0 && levelOf(number, replay) % game::GameManager::kTemplateCount == 0 &&
        number != 0) {
      report << "skip  " << path << ": played at level " << number
             << " only; its replays' levels play Levels/Level0\n";
      continue;
    }
    if (replay > 0) {
      // A replay counts as won when the bot wins it within a player's few
      // tries: each try after a loss it plays otherwise (Bot.h).
      const LevelOutcome bot =
          playLevel(assetsRoot, number, true, kLongestPlay, replay, kReplayTries);
      ++played;
      botWins += bot.won ? 1 : 0;
      // The level is played before this line, so one loss does not stop the loop and each later
      // level still gets its report.
      allWon = allWon && bot.won;
      report << (bot.won ? "play  " : "LOST  ") << path << " (level " << levelOf(number, replay)
             << ")\n      bot:      " << describe(bot) << "  try " << bot.tries << "\n";
      continue;
    }
    const LevelOutcome bot = playLevel(assetsRoot, number, true, kLongestPlay, replay);
    // The run without steering is only a comparison: it is counted and reported but has no part in
    // allWon.
    const LevelOutcome straight = playLevel(assetsRoot, number, false, kLongestPlay, replay);
    ++played;
    botWins += bot.won ? 1 : 0;
    straightWins += straight.won ? 1 : 0;
    allWon = allWon && bot.won;
    report << (bot.won ? "play  " : "LOST  ") << path << " (level " << levelOf(number, replay)
           << ")\n      bot:      " << describe(bot) << "\n      straight: " << describe(straight)
           << "\n";
  }
  if (replay > 0) {
    report << "the bot won " << botWins << " of " << played << " replays within " << kReplayTries
           << " tries\n";
    return allWon;
  }
  report << "the bot won " << botWins << " of " << played << " levels, the player who never "
         << "steers " << straightWins << "\n";
  return allWon;
}

}  // namespace

// A failed check returns before anything is played, so the bot only meets templates that checkData
// passed.
int checkLevels(const std::filesystem::path& assetsRoot, std::ostream& report,
                const LevelCheck& check) {
  const int checked = checkData(assetsRoot, report, check.complete);
  if (checked != 0 || !check.play) {
    return checked;
  }
  std::set<std::string> found;
  for (const std::string& name : filesIn(assetsRoot / "resources" / "Levels")) {
    const std::filesystem::path file(name);
    // Dropping the extension turns Level5.json into "Levels/Level5", the form templatePath gives,
    // so the two can be compared as text.
    if (file.extension() == ".json") {
      found.insert("Levels/" + file.stem().string());
    }
  }
  // The check can pass with this template missing, as that is only a note when complete is false.
  // Without this test playEach would play nothing and return true, which would read as success.
  if (check.onlyTemplate >= 0 &&
      !found.contains(game::GameManager::templatePath(check.onlyTemplate))) {
    report << "FAULT there is no " << game::GameManager::templatePath(check.onlyTemplate)
           << " to play\n";
    return 1;
  }
  return playEach(assetsRoot, found, check.onlyTemplate, check.replay, report) ? 0 : 1;
}

namespace {

// Faults are gathered in ok instead of ending the run, so one report covers all templates; only a
// folder without any template returns early.
int checkData(const std::filesystem::path& assetsRoot, std::ostream& report, bool complete) {
  // The game scene first: its layer names serve the level templates.
  LevelToolScene tool(assetsRoot);
  platform::Resources& resources = tool.resources();
  bool ok = true;
  const platform::LoadReport& gameReport = tool.loaded();
  if (gameReport.ok()) {
    report << "ok    scenes/game.json\n";
  } else {
    ok = false;
    report << "FAULT scenes/game.json\n" << gameReport.text();
  }

  // Where the squad stands when a level starts and how fast it runs: the
  // player of the game scene.
  platform::Vec3 squadStart(0.0f);
  // Start and speed stay zero when the scene, the player or its mover is not found; the templates
  // are still checked against those values.
  float forwardSpeed = 0.0f;
  if (const platform::Scene* game = tool.scene()) {
    const platform::Object* player = game->findWithTag("Player");
    if (player == nullptr || player->children().empty()) {
      ok = false;
      report << "FAULT scenes/game.json\n"
             << (player == nullptr ? "  no object is tagged \"Player\": there is no squad\n"
                                   : "  the player has no squad members\n");
    } else {
      squadStart = player->transform().position();
      if (const auto* mover = player->getComponent<game::MainPlayerMovement>()) {
        forwardSpeed = mover->tempVerticleSpeed;
      }
    }
  }

  // Every file in the folder, also those the game would never ask for.
  const std::set<std::string> asked = askedFor();
  const std::filesystem::path folder = assetsRoot / "resources" / "Levels";
  std::set<std::string> found;
  bool anyTemplate = false;
  for (const std::string& name : filesIn(folder)) {
    const std::filesystem::path file(name);
    if (file.extension() != ".json") {
      report << "skip  Levels/" << name << ": not a template file (.json)\n";
      continue;
    }
    anyTemplate = true;
    const std::string path = "Levels/" + file.stem().string();
    found.insert(path);
    // An extra name is only remarked on: the template is still loaded and checked, and its own
    // faults count.
    const std::string unasked = asked.contains(path)
                                    ? ""
                                    : " (the game never asks for this name: its templates are "
                                      "Levels/Level0 to Levels/Level" +
                                          std::to_string(game::GameManager::kTemplateCount) + ")";
    const platform::TemplateLoad load = resources.load(path);
    std::vector<std::string> faults;
    std::vector<std::string> notes;
    // Each template gets a scratch scene of its own, so laid-out levels never mix. The faults and
    // notes are strings declared outside this block and outlive that scene.
    if (load) {
      platform::Scene scratch(platform::Scene::Mode::Templates);
      const platform::Object& level = laidOutCopy(*load.object, scratch);
      faults = trackFaults(level, squadStart);
      for (std::string& fault : placementFaults(level, squadStart)) {
        faults.push_back(std::move(fault));
      }
      const double seconds = secondsToFinish(level, squadStart, forwardSpeed);
      // Both limits are allowed: 30.0 and 60.0 pass, 29.9 does not. A negative time skips the
      // test. The text becomes a fault when complete is set, otherwise a note that leaves the exit
      // code alone.
      if (seconds >= 0.0 && (seconds < kShortestLevel || seconds > kLongestLevel)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the squad reaches the finish line after %.1f s at %g units a second: a "
                      "level runs %.0f to %.0f s",
                      seconds, static_cast<double>(forwardSpeed), kShortestLevel, kLongestLevel);
        (complete ? faults : notes).emplace_back(text);
      }
    }
    for (const std::string& note : notes) {
      report << "note  resources/" << path << ".json: " << note << "\n";
    }
    // Both conditions are needed: a template that failed to load has an empty fault list too.
    if (load && faults.empty()) {
      report << "ok    " << path << unasked << "\n";
      continue;
    }
    ok = false;
    report << "FAULT " << path << unasked << "\n" << load.report.text();
    for (const std::string& fault : faults) {
      report << "  resources/" << path << ".json: " << fault << "\n";
    }
    if (path == game::GameManager::templatePath(kFallbackTemplate)) {
      report << "  every level whose template is missing plays this one instead\n";
    }
  }
  if (!anyTemplate) {
    report << "FAULT there is no level template in resources/Levels\n";
    return 1;
  }
  // The fallback must exist even when complete is false, because the levels of the other missing
  // templates depend on it.
  const std::string fallback = game::GameManager::templatePath(kFallbackTemplate);
  if (!found.contains(fallback)) {
    ok = false;
    report << "FAULT there is no " << fallback << ", which stands in for every missing template\n";
  }
  int missing = 0;
  for (const std::string& path : asked) {
    missing += found.contains(path) ? 0 : 1;
  }
  if (missing > 0) {
    // With complete false, ok keeps its value and the list of missing names is only a note.
    ok = ok && !complete;
    report << (complete ? "FAULT " : "note  ") << missing
           << " of the templates the game asks for are missing; their levels play " << fallback
           << ":";
    for (const std::string& path : asked) {
      if (!found.contains(path)) {
        report << " " << path;
      }
    }
    report << "\n";
  }
  report << (ok ? "every level loads\n" : "some levels have faults\n");
  return ok ? 0 : 1;
}

}  // namespace

}  // namespace app
