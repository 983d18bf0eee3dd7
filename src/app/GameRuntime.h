#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/TraceFile.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Rumble.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/audio/BackgroundOpenedAudioBackend.h"
#endif
#include "platform/data/AssetLibrary.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

namespace game {
class SoundCuePlayer;
}

namespace app {

/// Everything a run of the game needs besides a window: the settings store in
/// the data folder, assets and templates, the scene manager with the game
/// scene, the input, the trace, the sound. Every scene it loads is provided with the
/// store, the resources and the input. The GameApp drives one of these and
/// feeds its input.
class GameRuntime {
 public:
  GameRuntime(Options options, std::filesystem::path assetsRoot);
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;
  ~GameRuntime();

  /// Keeps progress in `store` instead of the data folder's (the browser's
  /// localStorage). Before start().
  void useStore(std::unique_ptr<platform::SettingsStore> store) { store_ = std::move(store); }
  /// Unless a store was given: takes the data folder (refusing when another
  /// copy of the game has it) and opens its store. Then applies --set and
  /// loads the scene. False, with the reason
  /// already reported, when the run cannot start: among others, when the --set
  /// values cannot be saved or an output would name the store.
  bool start();
  /// The vibration to use (a phone's); set before start. Without one the
  /// game has none.
  void useRumble(std::unique_ptr<platform::Rumble> rumble) noexcept { rumble_ = std::move(rumble); }
  /// The sound device opens only when `openSoundDevice` says, on a thread of
  /// its own, and the game's sound goes to a stand-in until it is there.
  /// Before start. For the window: opening the device loads the sound
  /// servers' libraries, and while a library loads, no thread can start (the
  /// start's among them) and no other library can load (the window's).
  void openSoundDeviceLater();
  /// After openSoundDeviceLater, from the thread that made the runtime, at
  /// any time, even while start runs on another: starts opening the device.
  /// Once only.
  void openSoundDevice();
  /// Runs at the start of every frame (phase 1), before the pointer is
  /// latched: where the app delivers the input of its script or its bot.
  void setInputSources(std::function<void()> sources) { sources_ = std::move(sources); }
  /// One frame: the input sources, the pointer latched, button presses, the
  /// frame phases, a requested scene load.
  void frame(double seconds);
  /// Clicks the button on the object with this name, as a finger would; false
  /// when the current scene has no such button.
  bool pressButton(std::string_view name);
  /// The app left the screen: the clock and the sound stop and the store is flushed.
  void enterBackground();
  void enterForeground();
  /// A normal end: the store is flushed.
  void finish();
  /// Ends the trace; false with `error` set when it could not all be written.
  bool closeTrace(std::string& error);

  [[nodiscard]] platform::Scene* scene() const noexcept { return scenes_->current(); }
  [[nodiscard]] platform::SceneManager& scenes() noexcept { return *scenes_; }
  [[nodiscard]] platform::SettingsStore& store() noexcept { return *store_; }
  [[nodiscard]] platform::AssetLibrary& assets() noexcept { return assets_; }
  [[nodiscard]] platform::Resources& resources() noexcept { return *resources_; }
  [[nodiscard]] platform::Input& input() noexcept { return input_; }
  [[nodiscard]] const Options& options() const noexcept { return options_; }
  [[nodiscard]] platform::Audio& audio() noexcept { return *audio_; }

  /// The end state as JSON: time, store, the game's state and, unless left
  /// out, every object's described fields under "scene".
  [[nodiscard]] nlohmann::ordered_json dump(bool withScene = true) const;

 private:
  void pollInput();
  void openAudio();
  [[nodiscard]] std::filesystem::path sceneFile() const;
  /// The data folder's store into store_; false (reported) when the run cannot start.
  bool openDataFolderStore();

  Options options_;
  std::filesystem::path assetsRoot_;
  platform::DataFolderLock folderLock_;  // held for as long as the store is open
  std::unique_ptr<platform::SettingsStore> store_;
  platform::AssetLibrary assets_;
  std::unique_ptr<platform::Resources> resources_;
  std::unique_ptr<platform::SceneManager> scenes_;
  platform::Input input_;
  std::function<void()> sources_;
  std::unique_ptr<TraceFile> trace_;
  std::unique_ptr<platform::Rumble> rumble_ = std::make_unique<platform::Rumble>();
#if !defined(__EMSCRIPTEN__)
  bool soundDeviceLater_ = false;
  std::promise<platform::BackgroundOpenedAudioBackend::Opened> soundDevice_;
  std::future<platform::BackgroundOpenedAudioBackend::Opened> soundDeviceComing_;
  /// Waited for before the promise it keeps goes.
  std::future<void> soundDeviceOpening_;
#endif
  std::unique_ptr<platform::Audio> audio_;
  std::unique_ptr<game::SoundCuePlayer> cues_;
  bool background_ = false;
};

/// The folder of the player's progress and caches: --data-dir, else the
/// platform's own; empty when there is none.
[[nodiscard]] std::filesystem::path dataFolderOf(const Options& options);
/// Where the label font's baked atlas is kept; empty without a data folder.
[[nodiscard]] std::filesystem::path fontAtlasFileOf(const Options& options);
/// Where linked shader programs are kept; empty without a data folder.
[[nodiscard]] std::filesystem::path programCacheOf(const Options& options);

/// Makes every component of the platform and the game known to scene data.
void registerAllComponents();

}  // namespace app
