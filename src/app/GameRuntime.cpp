/*
 * Assembles a run of the game and drives it frame by frame. start() works in a fixed order,
 * because later steps use what earlier ones made: the store, the values of --set, the sound, the
 * seed, the assets and scene manager, the trace, and last the scene itself. frame() then hands
 * over to the scene manager, whose loop calls back into pollInput() for the input, and updates the
 * sound afterwards. Scenes are given references to the store, input, sound and rumble held here,
 * so those must outlive the scene manager. The background flag ties frame() to enterBackground()
 * and enterForeground().
 */
#include "app/GameRuntime.h"

#include "app/GameStateDump.h"
#include "app/Showcase.h"
#include "game/GameComponents.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundCues.h"
#include "game/sound/SoundSettings.h"
#include "platform/audio/DeferredAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Report.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneDump.h"
#include "platform/fx/MeshFracture.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/random/Random.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/store/DataFolder.h"
#include "platform/store/MemorySettingsStore.h"
#if !defined(__EMSCRIPTEN__)
#include "platform/store/SqliteSettingsStore.h"
#endif
#include "platform/tween/TimedSystems.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

/// The music and fifteen effects at once.
constexpr int kVoices = 16;
constexpr float kMusicVolume = 0.45f;

/// The sound device, or null with the reason for the player in `why`.
std::unique_ptr<platform::AudioBackend> soundDeviceOrWhyNot(std::string& why) {
  std::string error;
  std::unique_ptr<platform::AudioBackend> device = platform::OpenAlBackend::open(kVoices, error);
  if (device == nullptr) {
    why = "no sound: " + error + "; the game plays on silently";
  }
  return device;
}

/// The sound device, or null (said on the report) when there is none.
std::unique_ptr<platform::AudioBackend> openSoundDeviceNow() {
  std::string why;
  std::unique_ptr<platform::AudioBackend> device = soundDeviceOrWhyNot(why);
  if (device == nullptr) {
    platform::report(why);
  }
  return device;
}

#if !defined(__EMSCRIPTEN__)
/// Why an output option would write over the store or its side files, or
/// empty when none does.
std::string outputOnStore(const Options& options, const std::filesystem::path& dataDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Resolving links and dots on both sides lets two spellings of one folder compare equal. The
  // weak form also accepts an output file that does not exist yet, and the error_code overloads
  // report a failure without throwing.
  const fs::path folder = fs::weakly_canonical(fs::absolute(dataDir, error), error);
  const std::string store = platform::SqliteSettingsStore::kFileName;
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--dump", &options.dumpPath},
      {"--trace", &options.tracePath},
      {"--screenshot", &options.screenshotPath}};
  for (const auto& [option, path] : outputs) {
    // An option left empty or given as "-" names no file to compare.
    if (path->empty() || *path == "-") {
      continue;
    }
    const fs::path target = fs::weakly_canonical(fs::absolute(*path, error), error);
    // A prefix match, since SQLite names its side files by adding to the store's name: with "-wal"
    // or "-journal" appended they are caught too. A file in a subfolder has another parent and
    // passes.
    if (target.parent_path() == folder && target.filename().string().starts_with(store)) {
      return "'" + std::string(option) + " " + *path + "' would write over the saved progress in " +
             (folder / store).string() + "; write it elsewhere";
    }
  }
  return {};
}
#endif

}  // namespace

void registerAllComponents() {
  platform::registerUiComponents();
  platform::registerPhysicsComponents();
  platform::registerRenderComponents();
  platform::registerFxComponents();
  registerShowcaseComponents();
  game::registerGameComponents();
}

std::filesystem::path dataFolderOf(const Options& options) {
  return options.dataDir.empty() ? platform::defaultDataFolder()
                                 : std::filesystem::path(options.dataDir);
}

std::filesystem::path fontAtlasFileOf(const Options& options) {
  const std::filesystem::path data = dataFolderOf(options);
  // An empty folder stays empty: appending to it would give the relative path
  // cache/label-font.sdfatlas, which lands in the working directory.
  return data.empty() ? data : data / "cache" / "label-font.sdfatlas";
}

std::filesystem::path programCacheOf(const Options& options) {
  const std::filesystem::path data = dataFolderOf(options);
  return data.empty() ? data : data / "cache" / "gl-programs";
}

std::filesystem::path GameRuntime::sceneFile() const {
  // A scene path from the options is used as given, not looked up under the assets root.
  if (!options_.scenePath.empty()) {
    return options_.scenePath;
  }
  return assetsRoot_ / "scenes" / "game.json";
}

GameRuntime::GameRuntime(Options options, std::filesystem::path assetsRoot)
    : options_(std::move(options)), assetsRoot_(std::move(assetsRoot)) {}

// The sink and the listener are registered as raw pointers, so both are unhooked while the trace
// and the cue player still exist. The explicit reset matters beyond the store: input_, rumble_ and
// audio_ are declared after scenes_ and would otherwise be destroyed before the scenes that refer
// to them.
GameRuntime::~GameRuntime() {
  platform::setTraceSink(nullptr);
  platform::removeTraceListener(cues_.get());
  // The scene goes before the store its behaviours write to.
  scenes_.reset();
}

bool GameRuntime::start() {
  registerAllComponents();

  // A store given through useStore() skips the data folder altogether, its lock and the check of
  // the output paths included.
  if (store_ == nullptr && !openDataFolderStore()) {
    return false;
  }
  if (!options_.sets.empty()) {
    for (const auto& [key, value] : options_.sets) {
      store_->setInt(key, value);
    }
    if (!store_->flush()) {
      platform::report("the values of --set could not be saved, so the run does not start");
      return false;
    }
  }
  // Needs the store for the sound settings, and must come before the scene load, whose setup
  // dereferences audio_.
  openAudio();
  // Seeded before the scene loads, so that random draws made during the load follow the seed too.
  if (options_.seed) {
    platform::Random::seed(static_cast<std::uint32_t>(*options_.seed));
  }

  platform::registerRenderAssets(assets_, assetsRoot_);
  resources_ = std::make_unique<platform::Resources>(assetsRoot_, &assets_);
  scenes_ = std::make_unique<platform::SceneManager>(*resources_);
  // Runs for the scenes this manager loads, the later ones as well as the first, so none depends
  // on what an earlier scene was given.
  scenes_->setSceneSetup([this](platform::Scene& scene) {
    scene.provide(*store_);
    scene.provide(input_);
    scene.provide(*audio_);
    scene.provide(*rumble_);
    platform::installTimedSystems(scene);
  });
  scenes_->setScenePath(0, sceneFile());
  scenes_->frameLoop().setInputPoll([this] { pollInput(); });

  // Opened after scenes_ exists, because the time callback goes through scene(), and hooked up
  // before the load, so that the load can be traced. Until there is a scene the callback answers
  // 0.0.
  if (!options_.tracePath.empty()) {
    std::string error;
    trace_ = TraceFile::open(
        options_.tracePath, [this] { return scene() != nullptr ? scene()->clock().time() : 0.0; },
        error);
    if (trace_ == nullptr) {
      platform::report(error);
      return false;
    }
    platform::setTraceSink(trace_.get());
  }

  // A scene that does not load has been reported by the scene manager.
  return scenes_->load(0).ok();
}

// Picks one backend and builds the rest of the sound on it. Waiting for the first frame wins over
// a device opened on another thread, which wins over opening it here. With sound on,
// soundAfterFirstFrame off and openSoundDeviceLater() called, the backend gets the future that
// openSoundDevice() fulfils.
void GameRuntime::openAudio() {
  std::unique_ptr<platform::AudioBackend> backend;
  if (options_.sound && options_.soundAfterFirstFrame) {
    // Its sounds are made from the third frame on: the device opens with the
    // first of them, and the first frame does not wait for it.
    backend = std::make_unique<platform::DeferredAudioBackend>(kVoices, &openSoundDeviceNow);
  } else if (options_.sound) {
#if !defined(__EMSCRIPTEN__)
    if (soundDeviceLater_) {
      backend = std::make_unique<platform::BackgroundOpenedAudioBackend>(
          kVoices, std::move(soundDeviceComing_));
    }
#endif
    if (backend == nullptr) {
      backend = openSoundDeviceNow();
    }
  }
  // Sound is switched off or the device did not open. A silent backend still gives scenes and cues
  // a valid audio_, so they need no null check.
  if (backend == nullptr) {
    backend = std::make_unique<platform::NullAudioBackend>(kVoices);
  }
  audio_ = std::make_unique<platform::Audio>(std::move(backend));
  if (options_.soundAfterFirstFrame) {
    audio_->makeSamplesAfterStart();
  }
  game::sounds::addAll(*audio_);
  game::settings::apply(*store_, *audio_);
  cues_ = std::make_unique<game::SoundCuePlayer>(*audio_, *store_, *rumble_);
  platform::addTraceListener(cues_.get());
  // The music is looked up by name, so this must follow addAll(), and it follows the stored
  // settings so that they are in place before it starts.
  audio_->playMusic(audio_->find(game::sounds::kMusic), kMusicVolume);
}

void GameRuntime::openSoundDeviceLater() {
#if !defined(__EMSCRIPTEN__)
  // Both are set before start() runs, since openAudio() reads the flag and moves the future out. A
  // promise gives its future once: a second call here would throw.
  soundDeviceLater_ = true;
  soundDeviceComing_ = soundDevice_.get_future();
#endif
}

void GameRuntime::openSoundDevice() {
#if !defined(__EMSCRIPTEN__)
  // The future stays valid once the task is launched, as nothing calls get() on it, so a repeated
  // call returns here and the promise is never set twice.
  if (!soundDeviceLater_ || soundDeviceOpening_.valid()) {
    return;
  }
  // The task writes only to the promise, so it can run beside start(). It fulfils it even when no
  // device opened, with a null device and the reason, so that the receiver gets an answer either
  // way.
  soundDeviceOpening_ = std::async(std::launch::async, [this] {
    platform::BackgroundOpenedAudioBackend::Opened opened;
    opened.device = soundDeviceOrWhyNot(opened.failure);
    soundDevice_.set_value(std::move(opened));
  });
#endif
}

bool GameRuntime::openDataFolderStore() {
#if defined(__EMSCRIPTEN__)
  // Built for node (the web build's checks), which keeps no progress between
  // runs: each starts from --set alone. The page keeps it in localStorage.
  store_ = std::make_unique<platform::MemorySettingsStore>();
  return true;
#else
  const std::filesystem::path dataDir = dataFolderOf(options_);
  if (dataDir.empty()) {
    platform::report(
        "cannot tell where to keep progress (no XDG_DATA_HOME or HOME); progress lives in "
        "memory only for this run, or give --data-dir");
    store_ = std::make_unique<platform::MemorySettingsStore>();
    return true;
  }
  // Checked before the lock is taken and the store opened, so a refused run has not touched the
  // folder.
  if (const std::string clash = outputOnStore(options_, dataDir); !clash.empty()) {
    platform::report(clash);
    return false;
  }
  // Taken before the store opens. folderLock_ is declared before store_, so on destruction the
  // store closes first and the lock is let go after it.
  folderLock_ = platform::DataFolderLock::take(dataDir);
  if (folderLock_.takenByAnother()) {
    platform::report("another Squad Run is playing from the data folder " + dataDir.string() +
                     "; close it first, or give this one another --data-dir");
    return false;
  }
  store_ = platform::SqliteSettingsStore::open(dataDir);
  return true;
#endif
}

// The order makes input count in the frame it arrives: a press the bot delivers through sources_
// is latched next and then seen by the UI in the same call.
void GameRuntime::pollInput() {
  if (sources_) {
    sources_();
  }
  input_.pointer().latchFrame();
  if (platform::Scene* current = scene()) {
    platform::UiSystem::of(*current).processPointer(input_.pointer(), input_.screen());
  }
}

bool GameRuntime::pressButton(std::string_view name) {
  platform::Scene* current = scene();
  return current != nullptr && platform::UiSystem::of(*current).pressByName(name);
}

void GameRuntime::frame(double seconds) {
  // In the background frames still run, but with no time passing: frame(0.016) gives the scene
  // 0.0. This also holds for a scene loaded meanwhile, whose clock enterBackground() did not
  // pause.
  scenes_->runFrame(background_ ? 0.0 : seconds);
  audio_->update(seconds);
}

void GameRuntime::enterBackground() {
  // Also when already in the background with the pause overlay up: its frames
  // still run the game's calls, which may have written to the store.
  background_ = true;
  // A finger's release may not arrive once the app is off screen, so a press under way is not left
  // waiting for it.
  input_.pointer().cancel();
  if (platform::Scene* current = scene()) {
    current->clock().setPaused(true);
  }
  audio_->setPaused(true);
  store_->flush();
}

// GameApp calls this when the pause overlay's button is pressed, not as soon as the app is back on
// screen.
void GameRuntime::enterForeground() {
  background_ = false;
  if (platform::Scene* current = scene()) {
    current->clock().setPaused(false);
  }
  audio_->setPaused(false);
}

bool GameRuntime::closeTrace(std::string& error) {
  if (trace_ == nullptr) {
    return true;
  }
  // Unhooked first, so that no event is sent to a trace that is being closed.
  platform::setTraceSink(nullptr);
  return trace_->close(error);
}

void GameRuntime::finish() {
  // There is no store when start() failed early or never ran.
  if (store_ != nullptr) {
    store_->flush();
  }
}

// Valid only after start() has made the store and the scene manager. Without a current scene, time
// and frames are 0 and the game's state and "scene" are left out. The ordered JSON keeps the keys
// in the order they are set here.
nlohmann::ordered_json GameRuntime::dump(bool withScene) const {
  nlohmann::ordered_json out;
  const platform::Scene* current = scene();
  out["time"] = current != nullptr ? current->clock().time() : 0.0;
  out["frames"] = current != nullptr ? current->clock().frameCount() : 0;
  nlohmann::ordered_json store = nlohmann::ordered_json::object();
  for (const auto& [key, value] : store_->entries()) {
    store[key] = value;
  }
  out["store"] = store;
  if (current != nullptr) {
    addGameState(*current, out);
  }
  if (current != nullptr && withScene) {
    platform::DumpOptions options;
    options.resources = resources_.get();
    out["scene"] = platform::dumpScene(*current, options);
  }
  return out;
}

}  // namespace app
