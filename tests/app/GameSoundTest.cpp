/*
 * Runs the whole game on the null audio device, which counts the sounds it is asked to play, and
 * checks sound, settings, the first level's hint and the layout of the buttons. The fixture keeps
 * one data folder for a whole test, so close() followed by open() acts as a restart, and a test
 * can write the store in between to choose the level. Input goes in through press(), drag() or
 * game events, each helper running frames so that the effect can be seen. Layout tests build their
 * own UiLayout from the live scene and compare rectangles in screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/support/HeadlessRun.h"
#include "app/support/TrackAssets.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundSettings.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/Rumble.h"
#include "platform/core/Scene.h"
#include "platform/data/ObjectPath.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/store/support/TempFolder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace {

using apptest::kFrame;

/// The game scene headless with the device that plays nothing, as tests and
/// `squadrun sim` run it.
class GameSound : public ::testing::Test {
 protected:
  void TearDown() override { close(); }

  void open(int width = 540, int height = 960) {
    // Calling this a second time is how a test restarts the game: the running one is shut down
    // first, and the new one reads the same data folder.
    close();
    app::Options options;
    options.dataDir = data.path().string();
    options.windowWidth = width;
    options.windowHeight = height;
    game = std::make_unique<app::GameApp>(options, nullptr, apptest::trackAssets());
    ASSERT_TRUE(game->init());
    // The device is borrowed from the game just made, so every open() looks it up afresh. A test
    // that makes its own game does not set it and must not use starts().
    device = dynamic_cast<platform::NullAudioBackend*>(&game->runtime().audio().backend());
    ASSERT_NE(device, nullptr) << "headless runs play on the null device";
    frames(2);
  }
  void close() {
    if (game != nullptr) {
      game->shutdown();
      game.reset();
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game->frame(kFrame);
    }
  }
  // Tells whether a button of that name was found. One frame runs in either case, so the checks
  // after a press see what it did.
  bool press(const char* name) {
    const bool found = platform::UiSystem::of(game->scene()).pressByName(name);
    frames(1);
    return found;
  }
  int starts(std::string_view sound) {
    return device->starts(game->runtime().audio().find(sound).index);
  }
  platform::Object& object(const char* path) {
    const platform::PathLookup found = platform::findByPath(game->scene().roots(), path);
    // The caller gets a reference, so there is no null to return. The failure is recorded first,
    // so that the path and the reason are printed before the abort.
    if (found.object == nullptr) {
      ADD_FAILURE() << path << ": " << found.error;
      std::abort();  // the scene lost an object every check below needs
    }
    return *found.object;
  }
  /// Where the object at `path` lies on screen in `layout`.
  platform::UiRect screenRect(const platform::UiLayout& layout, const char* path) {
    const platform::UiElement* element = layout.find(object(path));
    EXPECT_NE(element, nullptr) << path;
    // A missing element has already failed the test; the empty rectangle lets the remaining checks
    // run without following a null pointer.
    return element != nullptr ? platform::UiLayout::screenRect(*element) : platform::UiRect{};
  }
  std::string label(const char* path) {
    const platform::Text* text = object(path).getComponent<platform::Text>();
    return text != nullptr ? text->text : "";
  }
  // A finger goes down, moves in five equal steps and lifts, with one frame after each event,
  // seven in all. From 270 to 380 a step is 22 pixels: 292, 314, 336, 358, 380.
  void drag(float fromX, float toX, float y) {
    auto at = [&](app::AppEvent::Kind kind, float x) {
      app::AppEvent e;
      e.kind = kind;
      e.finger = true;
      e.x = x;
      e.y = y;
      game->event(e);
      frames(1);
    };
    at(app::AppEvent::Kind::PointerDown, fromX);
    for (int i = 1; i <= 5; ++i) {
      at(app::AppEvent::Kind::PointerMove, fromX + (toX - fromX) * static_cast<float>(i) / 5.0f);
    }
    at(app::AppEvent::Kind::PointerUp, toX);
  }

  store_test::TempFolder data;
  std::unique_ptr<app::GameApp> game;
  platform::NullAudioBackend* device = nullptr;
};

TEST_F(GameSound, TheMusicLoopsFromTheStartAndVolleysAndButtonsSound) {
  open();
  const platform::SoundId music = game->runtime().audio().find(game::sounds::kMusic);
  // Channel 0 is where the music is expected. It is looked at again after two seconds of running
  // and shooting, to show that the effects have not taken its place.
  EXPECT_EQ(device->soundOn(0), music.index);
  EXPECT_EQ(starts(game::sounds::kShot), 0) << "the squad waits on the start screen";
  ASSERT_TRUE(press("StartButton"));
  EXPECT_EQ(starts(game::sounds::kButton), 1);
  frames(120);
  EXPECT_GT(starts(game::sounds::kShot), 1) << "every volley is heard";
  EXPECT_EQ(device->soundOn(0), music.index);
}

/// A phone's vibration, found at once or only after the first frames (as the
/// windowed game looks for it once its first frame is on screen).
class FoundRumble final : public platform::Rumble {
 public:
  // The flag is held by reference because the runtime takes ownership of this object: the test can
  // still change the answer later through its own variable.
  explicit FoundRumble(bool& found) : found_(found) {}
  [[nodiscard]] bool available() const noexcept override { return found_; }

 private:
  bool& found_;
};

TEST_F(GameSound, AVibrationFoundAfterTheStartGetsItsSwitchWhenTheSettingsOpen) {
  constexpr const char* kSwitch = "Canvas/SettingsPanel/SafeArea/Box/VibrationButton";
  constexpr const char* kBox = "Canvas/SettingsPanel/SafeArea/Box";
  // The box as it is laid out where the vibration is there from the start.
  float boxWithSwitch = 0.0f;
  bool found = false;
  store_test::TempFolder folders[2];  // outlive the game, which TearDown may close
  // The order matters: the pass with the vibration there from the start measures the box, and the
  // second pass compares its own box with that height.
  for (const bool foundAtStart : {true, false}) {
    SCOPED_TRACE(foundAtStart ? "found at the start" : "found after the first frames");
    app::Options options;
    // Each pass has its own folder, so the second game starts without anything the first one
    // saved.
    options.dataDir = folders[foundAtStart ? 1 : 0].path().string();
    found = foundAtStart;
    game = std::make_unique<app::GameApp>(options, nullptr, apptest::trackAssets());
    // The vibration has to be in place before init(), which open() calls by itself; that is why
    // this test makes the game by hand.
    game->runtime().useRumble(std::make_unique<FoundRumble>(found));
    ASSERT_TRUE(game->init());
    frames(2);
    const auto* box = object(kBox).getComponent<platform::RectTransform>();
    ASSERT_NE(box, nullptr);
    if (foundAtStart) {
      boxWithSwitch = box->sizeDelta.y;
    } else {
      EXPECT_FALSE(object(kSwitch).activeSelf());
      EXPECT_LT(box->sizeDelta.y, boxWithSwitch) << "no gap for a switch that is not there";
      // From here on available() answers true, but nothing tells the game so; opening the settings
      // has to bring up the switch.
      found = true;
    }
    // The second opening shows that the box grows once, to the measured height, and not again each
    // time the settings open.
    for (int opening = 0; opening < 2; ++opening) {
      ASSERT_TRUE(press("GearButton"));
      EXPECT_TRUE(object(kSwitch).activeInHierarchy());
      EXPECT_EQ(box->sizeDelta.y, boxWithSwitch) << "opening " << opening;
      ASSERT_TRUE(press("CloseButton"));
    }
    close();
  }
}

TEST_F(GameSound, MutingInTheSettingsSilencesTheGameAndSurvivesARestart) {
  open();
  EXPECT_FALSE(object("Canvas/SettingsPanel").activeSelf());
  ASSERT_TRUE(press("GearButton"));
  EXPECT_TRUE(object("Canvas/SettingsPanel").activeInHierarchy());
  EXPECT_FALSE(object("Canvas/SafeArea/Settings/GearButton").activeSelf());
  EXPECT_EQ(label("Canvas/SettingsPanel/SafeArea/Box/SoundButton/Label"), "SOUND  \u2714 ON");
  EXPECT_FALSE(object("Canvas/SettingsPanel/SafeArea/Box/VibrationButton").activeSelf())
      << "no vibration headless";

  ASSERT_TRUE(press("SoundButton"));
  ASSERT_TRUE(press("MusicButton"));
  EXPECT_EQ(label("Canvas/SettingsPanel/SafeArea/Box/SoundButton/Label"), "SOUND  \u2718 OFF");
  EXPECT_EQ(label("Canvas/SettingsPanel/SafeArea/Box/MusicButton/Label"), "MUSIC  \u2718 OFF");
  // The device reports -1 for a channel on which nothing plays.
  EXPECT_EQ(device->soundOn(0), -1) << "the music stops at once";
  {
    // What a restart finds even if the app dies right now.
    auto reopened = platform::SqliteSettingsStore::open(data.path());
    // The default of -1 tells a missing key from a stored 0, so only a value really written as off
    // passes.
    EXPECT_EQ(reopened->getInt(game::settings::kSound, -1), 0);
    EXPECT_EQ(reopened->getInt(game::settings::kMusic, -1), 0);
  }
  ASSERT_TRUE(press("CloseButton"));
  EXPECT_FALSE(object("Canvas/SettingsPanel").activeSelf());
  EXPECT_TRUE(object("Canvas/SafeArea/Settings/GearButton").activeSelf());

  // The restart: a new game on the same folder has to start muted from what was saved.
  open();
  EXPECT_FALSE(game->runtime().audio().effectsOn());
  EXPECT_EQ(device->soundOn(0), -1);
  ASSERT_TRUE(press("StartButton"));
  frames(120);
  // This count takes in the button's own click, the volleys and the music, all of which are heard
  // in the unmuted test above.
  EXPECT_EQ(device->totalStarts(), 0) << "muted, nothing plays";
  EXPECT_FALSE(object("Canvas/SafeArea/Settings/GearButton").activeSelf())
      << "the gear goes with the start screen";
}

TEST(GameSoundSettings, TheirKeysAreKeysAToolMaySet) {
  for (const std::string_view key :
       {game::settings::kSound, game::settings::kMusic, game::settings::kVibration}) {
    // The key goes through the real command line parser as "key=0", so a settings key that the
    // parser's rules for --set refuse would fail here.
    const app::ParsedCommandLine parsed =
        app::parseCommandLine({"sim", "--set", std::string(key) + "=0"});
    EXPECT_TRUE(parsed.ok()) << parsed.error;
  }
}

TEST_F(GameSound, TheSoundHoldsInTheBackgroundUntilThePlayerGoesOn) {
  open();
  ASSERT_TRUE(press("StartButton"));
  frames(30);
  game->event({app::AppEvent::Kind::Background});
  EXPECT_TRUE(device->paused());
  // Counted while in the background, so that a sound started in the 60 frames after the return,
  // still under the overlay, would show.
  const int before = device->totalStarts();
  game->event({app::AppEvent::Kind::Foreground});
  frames(60);
  EXPECT_TRUE(device->paused()) << "still paused under the overlay";
  EXPECT_EQ(device->totalStarts(), before);
  ASSERT_TRUE(press("ResumeButton"));
  EXPECT_FALSE(device->paused());
  frames(60);
  EXPECT_GT(device->totalStarts(), before) << "the volleys are heard again";
}

TEST_F(GameSound, TheHintShowsOnTheFirstLevelUntilTheFirstDrag) {
  open();
  platform::Object& hint = object("Canvas/SafeArea/FirstLevelHint");
  EXPECT_TRUE(hint.activeInHierarchy());
  platform::Object& hand = object("Canvas/SafeArea/FirstLevelHint/Hand");
  // Both positions are read with the game still on the start screen, so the movement is the hint's
  // own and not the answer to a touch.
  const float x0 = hand.getComponent<platform::RectTransform>()->anchoredPosition.x;
  frames(20);
  EXPECT_NE(hand.getComponent<platform::RectTransform>()->anchoredPosition.x, x0)
      << "the hand slides";
  ASSERT_TRUE(press("StartButton"));
  frames(10);
  EXPECT_TRUE(hint.activeInHierarchy()) << "a tap is not a drag";
  // The finger travels 110 pixels to the right, the first real drag of this run, and that alone
  // has to take the hint away.
  drag(270.0f, 380.0f, 700.0f);
  EXPECT_FALSE(hint.activeInHierarchy());
}

TEST_F(GameSound, TheHintIsGoneOnceALevelHasBeenWon) {
  {
    auto store = platform::SqliteSettingsStore::open(data.path());
    // In the scene tests level 28 plays the template of level 1 again. The hint must therefore go
    // by the level's number and not by the template on screen.
    store->setInt("level", 28);  // level 27 was won
    store->flush();
  }
  open();
  EXPECT_FALSE(object("Canvas/SafeArea/FirstLevelHint").activeInHierarchy());
}

bool overlap(const platform::UiRect& a, const platform::UiRect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
  // at x = 100 and one beginning at 100 leave each other free.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// Every button the player needs is large and inside the screen, and the start
/// screen's leave the squad, the shop's cards and each other free, at both the
/// common phone shapes.
TEST_F(GameSound, TheStartScreenAndPanelsLeaveTheSquadFreeAndTheirButtonsLarge) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{540, 1170}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    open(width, height);
    // The end panels as they appear: open, and at full scale.
    for (const char* panel : {"Canvas/SafeArea/FailPanel", "Canvas/SafeArea/WinPanel"}) {
      // The panels are opened directly, without losing or winning a level. No frame runs between
      // this and the layout's build, so the game cannot change them first.
      object(panel).setActive(true);
      object(panel).transform().setLocalScale(platform::Vec3(1.0f));
    }
    const platform::Screen& screen = game->runtime().input().screen();
    platform::UiLayout layout;
    layout.build(game->scene(), screen);
    auto rectOf = [&](const char* path) { return screenRect(layout, path); };
    // Sizes are measured on a screen taken as 360 dp wide. At 540 pixels one dp is 1.5 pixels, so
    // the 48 dp asked of a button are 72 pixels.
    const float pixelsPerDp = static_cast<float>(screen.width) / 360.0f;
    for (const char* path :
         {"Canvas/SafeArea/StartButton", "Canvas/SafeArea/Settings/GearButton",
          "Canvas/SafeArea/FailPanel/RetryButton", "Canvas/SafeArea/WinPanel/NextButton"}) {
      const platform::UiRect r = rectOf(path);
      EXPECT_GE(r.size().x, 48.0f * pixelsPerDp) << path;
      EXPECT_GE(r.size().y, 48.0f * pixelsPerDp) << path;
      EXPECT_GE(r.min.x, 0.0f) << path;
      EXPECT_LE(r.max.x, static_cast<float>(screen.width)) << path;
      EXPECT_LE(r.max.y, static_cast<float>(screen.height)) << path;
      EXPECT_GE(r.min.y, 0.0f) << path;
    }
    // The lead member's feet on the screen.
    const platform::Camera* camera = platform::Camera::main(game->scene());
    ASSERT_NE(camera, nullptr);
    const platform::Vec3 feet = object("Player").transform().position();
    // The camera gives a position as fractions of the screen, which the next lines turn into
    // pixels. Like the layout's rectangles, y grows upwards here, so "below" means a smaller y.
    const platform::Vec3 seen = camera->worldToViewportPoint(
        feet, static_cast<float>(screen.width) / static_cast<float>(screen.height));
    const float feetX = seen.x * static_cast<float>(screen.width);
    const float feetY = seen.y * static_cast<float>(screen.height);
    EXPECT_LT(rectOf("Canvas/SafeArea/FirstLevelHint").max.y, feetY)
        << "the hint is below the squad";
    const platform::UiRect start = rectOf("Canvas/SafeArea/StartButton");
    const float memberHalfWidth = 0.08f * static_cast<float>(screen.width);
    // Any one of the three is enough: wholly under the feet, or wholly to the right or left of the
    // lead member, whose half width is taken as 8% of the screen, about 43 pixels at 540.
    EXPECT_TRUE(start.max.y < feetY || start.min.x > feetX + memberHalfWidth ||
                start.max.x < feetX - memberHalfWidth)
        << "the start button is below or beside the squad";
    EXPECT_FALSE(overlap(start, rectOf("Canvas/SafeArea/FirstLevelHint")));
    EXPECT_FALSE(overlap(start, rectOf("Canvas/SafeArea/Settings/GearButton")));
    // And in the thumb's reach: the lower third.
    EXPECT_LT(rectOf("Canvas/SafeArea/StartButton").center().y,
              static_cast<float>(screen.height) / 3.0f);
    EXPECT_LT(rectOf("Canvas/SafeArea/FailPanel/RetryButton").max.y,
              static_cast<float>(screen.height) / 3.0f);

    // From level 2 on the shop's cards share the lower third.
    close();
    {
      auto store = platform::SqliteSettingsStore::open(data.path());
      store->setInt("level", 2);
      store->flush();
    }
    // The screen, camera and layout above belonged to the game just closed. What follows looks
    // them up again, or uses width, height and pixelsPerDp, which are plain copies.
    open(width, height);
    platform::UiLayout shop;
    shop.build(game->scene(), game->runtime().input().screen());
    const platform::UiElement* cards = shop.find(object("Canvas/SafeArea/ShopCards"));
    const platform::UiElement* button = shop.find(object("Canvas/SafeArea/StartButton"));
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(
        overlap(platform::UiLayout::screenRect(*cards), platform::UiLayout::screenRect(*button)))
        << "the start button leaves the shop's cards free";
    // The cards and the word over them stand below the runners' feet, so
    // that the word never writes across their legs.
    const platform::Camera* shopCamera = platform::Camera::main(game->scene());
    ASSERT_NE(shopCamera, nullptr);
    const platform::Vec3 shopFeet =
        shopCamera->worldToViewportPoint(object("Player").transform().position(),
                                         static_cast<float>(width) / static_cast<float>(height));
    EXPECT_LT(platform::UiLayout::screenRect(*cards).max.y, shopFeet.y * static_cast<float>(height))
        << "the shop's cards and their title are below the squad";
    for (const char* path : {"Canvas/SafeArea/ShopCards/FireRateCard/FireRateBuyButton",
                             "Canvas/SafeArea/ShopCards/DamageCard/DamageBuyButton",
                             "Canvas/SafeArea/ShopCards/LetterCard/LetterBuyButton"}) {
      const platform::UiElement* buy = shop.find(object(path));
      ASSERT_NE(buy, nullptr) << path;
      const platform::UiRect r = platform::UiLayout::screenRect(*buy);
      EXPECT_GE(r.size().x, 48.0f * pixelsPerDp) << path;
      EXPECT_GE(r.size().y, 48.0f * pixelsPerDp) << path;
    }
    // The folder is shared by both screen shapes, so level 1 is put back; otherwise the second
    // shape would begin with the shop and without the hint.
    close();
    {
      auto store = platform::SqliteSettingsStore::open(data.path());
      store->setInt("level", 1);
      store->flush();
    }
  }
}

/// Every button the player can see takes a tap anywhere on its face: none
/// shows, whole or in part, under something that takes the tap instead (the
/// settings' dimmed backdrop, another panel), with the settings closed and
/// open, on the start screen and beside the shop, at both phone shapes.
TEST_F(GameSound, EveryButtonOnScreenTakesATapAcrossItsWholeFace) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{540, 1170}}) {
    // Level 1 has no shop and level 2 has one, so both arrangements of the start screen are
    // covered.
    for (const int level : {1, 2}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", level " +
                   std::to_string(level));
      // The game of the previous round is still running here and has to go before the store is
      // written for the next one.
      close();
      {
        auto store = platform::SqliteSettingsStore::open(data.path());
        store->setInt("level", level);
        store->flush();
      }
      open(width, height);
      // Run at three moments of each game. The layout is built anew each time, because opening or
      // closing the settings changes what lies on top.
      auto checkButtons = [&](const char* moment) {
        SCOPED_TRACE(moment);
        const platform::Screen& screen = game->runtime().input().screen();
        platform::UiLayout layout;
        layout.build(game->scene(), screen);
        int seen = 0;
        for (platform::Button* button : platform::UiSystem::of(game->scene()).buttons()) {
          const platform::UiElement* element = layout.find(button->object());
          ASSERT_NE(element, nullptr) << button->object().name();
          const platform::UiRect r = platform::UiLayout::screenRect(*element);
          // A grid over the face, a pixel in from its edges and cut to the screen.
          const float left = std::max(r.min.x + 1.0f, 0.0f);
          // With the next lines this gives 9 by 9 points. For a button from x = 100 to 200 they
          // run from 101 to 199, 12.25 pixels apart.
          const float right = std::min(r.max.x - 1.0f, static_cast<float>(screen.width));
          const float bottom = std::max(r.min.y + 1.0f, 0.0f);
          const float top = std::min(r.max.y - 1.0f, static_cast<float>(screen.height));
          if (left >= right || bottom >= top) {
            continue;  // off the screen
          }
          ++seen;
          int missed = 0;
          platform::Vec2 firstMiss{0.0f};
          for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
              const platform::Vec2 at{left + (right - left) * static_cast<float>(i) / 8.0f,
                                      bottom + (top - bottom) * static_cast<float>(j) / 8.0f};
              // The counter goes up only when another button, or none, takes the tap. Since it is
              // read before it is raised, the position is kept for the first miss alone.
              if (layout.buttonAt(at) != button && missed++ == 0) {
                firstMiss = at;
              }
            }
          }
          EXPECT_EQ(missed, 0) << button->object().name() << " misses taps, the first at "
                               << firstMiss.x << ", " << firstMiss.y;
        }
        // Without this the check would pass on a screen that shows no button at all.
        EXPECT_GT(seen, 0);
      };
      checkButtons("the start screen");
      ASSERT_TRUE(press("GearButton"));
      checkButtons("the settings open");
      ASSERT_TRUE(press("CloseButton"));
      EXPECT_TRUE(object("Canvas/SafeArea/StartButton").activeInHierarchy())
          << "the start button is back when the settings close";
      EXPECT_TRUE(object("Canvas/SafeArea/Settings/GearButton").activeInHierarchy());
      EXPECT_EQ(object("Canvas/SafeArea/ShopCards").activeInHierarchy(), level > 1)
          << "the shop's cards are back where there is a shop";
      checkButtons("the settings closed again");
      ASSERT_TRUE(press("StartButton")) << "and it starts the run";
      EXPECT_FALSE(object("Canvas/SafeArea/StartButton").activeInHierarchy());
    }
  }
}

/// On a phone with a notch and a home bar the settings' backdrop dims the
/// whole screen, the margins too, while their box and its switches stay
/// inside the safe area.
TEST_F(GameSound, TheSettingsDimTheWholeScreenAndKeepTheirBoxInTheSafeArea) {
  open(540, 1170);
  platform::Screen& screen = game->runtime().input().screen();
  // The checks below read these as left, bottom, right and top: 47 pixels for the home bar and 65
  // for the notch. On a height of 1170 the box has to stay between 47 and 1105.
  screen.safeInsets = {0.0f, 47.0f, 0.0f, 65.0f};
  // The insets are changed in the running game's own screen, so a frame passes for the scene to
  // take them up before the settings open.
  frames(1);
  ASSERT_TRUE(press("GearButton"));
  platform::UiLayout layout;
  layout.build(game->scene(), screen);
  auto rectOf = [&](const char* path) { return screenRect(layout, path); };
  const platform::UiRect backdrop = rectOf("Canvas/SettingsPanel");
  EXPECT_NEAR(backdrop.min.x, 0.0f, 0.5f);
  EXPECT_NEAR(backdrop.min.y, 0.0f, 0.5f);
  EXPECT_NEAR(backdrop.max.x, static_cast<float>(screen.width), 0.5f);
  EXPECT_NEAR(backdrop.max.y, static_cast<float>(screen.height), 0.5f);
  for (const char* path :
       {"Canvas/SettingsPanel/SafeArea/Box", "Canvas/SettingsPanel/SafeArea/Box/SoundButton",
        "Canvas/SettingsPanel/SafeArea/Box/CloseButton"}) {
    const platform::UiRect r = rectOf(path);
    EXPECT_GE(r.min.x, screen.safeInsets.x) << path;
    EXPECT_GE(r.min.y, screen.safeInsets.y) << path;
    EXPECT_LE(r.max.x, static_cast<float>(screen.width) - screen.safeInsets.z) << path;
    EXPECT_LE(r.max.y, static_cast<float>(screen.height) - screen.safeInsets.w) << path;
  }
  // A tap in the notch's margin is the backdrop's: it starts nothing.
  EXPECT_EQ(layout.buttonAt({500.0f, 1150.0f}), nullptr);
  ASSERT_TRUE(press("CloseButton"));
  EXPECT_FALSE(object("Canvas/SettingsPanel").activeSelf());
}

}  // namespace
