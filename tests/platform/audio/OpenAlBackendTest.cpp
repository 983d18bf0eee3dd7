/*
 * Plays sounds through a real OpenAL Soft device that writes its mix to a wave file, then measures
 * how loud chosen stretches of that file are. The helper sets up the driver through a config file
 * and environment variables, which has to happen before the backend is opened. The test runs in
 * real time, so its sleeps decide where each sound lands in the file, and it reads the file after
 * the Audio has been destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Synth.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

/// OpenAL Soft's wave-file device: what it mixes goes to `wav` at the pace of
/// a sound card, so no sound card is needed.
struct WaveDevice {
  fs::path dir =
      fs::temp_directory_path() /
      ("squadrun-openal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  // Built from `dir`, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path wav = dir / "out.wav";

  WaveDevice() {
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the config is complete on
    // disk before a device can look for it.
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << wav.string()
        << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  ~WaveDevice() { fs::remove_all(dir); }

  /// RMS of the 16-bit samples between `from` and `to` seconds, over every channel.
  double rms(double from, double to) const {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Find the "fmt " and "data" chunks of the RIFF file.
    std::size_t at = 12;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    while (at + 8 <= bytes.size()) {
      const std::string id(bytes.data() + at, 4);
      std::uint32_t size = 0;
      std::memcpy(&size, bytes.data() + at + 4, 4);
      if (id == "fmt ") {
        std::uint16_t c = 0;
        std::uint32_t r = 0;
        std::uint16_t b = 0;
        // Offsets count from the chunk's start, so the 8-byte chunk header is included: channels
        // at 8 + 2, sample rate at 8 + 4, bits per sample at 8 + 14.
        std::memcpy(&c, bytes.data() + at + 10, 2);
        std::memcpy(&r, bytes.data() + at + 12, 4);
        std::memcpy(&b, bytes.data() + at + 22, 2);
        channels = c;
        rate = static_cast<int>(r);
        bits = b;
      } else if (id == "data") {
        // The format has to be known by now, so a "data" chunk that comes before "fmt " ends here
        // as a failure too.
        if (bits != 16 || channels == 0) {
          ADD_FAILURE() << "expected 16-bit samples, got " << bits;
          return 0.0;
        }
        const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
        // Seconds become whole frames first and bytes after, so a stretch starts on a frame
        // boundary. At 48000 Hz in stereo, 0.05 s is 2400 frames of 4 bytes, or byte 9600.
        const std::size_t first = static_cast<std::size_t>(from * rate) * frameBytes;
        const std::size_t last =
            std::min<std::size_t>(static_cast<std::size_t>(to * rate) * frameBytes,
                                  std::min<std::size_t>(size, bytes.size() - at - 8));
        double sum = 0.0;
        std::size_t n = 0;
        for (std::size_t i = first; i + 1 < last; i += 2) {
          std::int16_t s = 0;
          std::memcpy(&s, bytes.data() + at + 8 + i, 2);
          sum += static_cast<double>(s) * s;
          ++n;
        }
        // Scaled so that full level is 1.0. A stretch without samples, such as one past the end of
        // the data, gives 0.0 just as silence does.
        return n > 0 ? std::sqrt(sum / static_cast<double>(n)) / 32768.0 : 0.0;
      }
      // RIFF chunks are padded to an even length: a size of 17 moves on by 8 + 17 + 1 = 26 bytes.
      at += 8 + size + (size & 1u);
    }
    ADD_FAILURE() << "no samples in " << wav;
    return 0.0;
  }
};

TEST(OpenAlBackend, PlaysEffectsAndMusicThroughTheDeviceAndPausesThem) {
  WaveDevice wave;
  {
    std::string error;
    std::unique_ptr<OpenAlBackend> backend = OpenAlBackend::open(8, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->voiceCount(), 8);
    Audio audio(std::move(backend));

    synth::Mix beep(22050, 0.2f);
    beep.add({.startHz = 880.0f, .endHz = 880.0f, .seconds = 0.2f, .decayCurve = 0.5f});
    const SoundId sound = audio.add("beep", beep.toPcm());
    // At 220 Hz, 0.25 s holds 55 whole cycles, so the end of the wrapped mix leads back into its
    // start.
    synth::Mix hum(22050, 0.25f, true);
    hum.add(
        {.startHz = 220.0f, .endHz = 220.0f, .seconds = 0.25f, .attack = 0.0f, .decayCurve = 0.0f});
    const SoundId music = audio.add("hum", hum.toPcm(0.3f));

    using namespace std::chrono_literals;
    std::this_thread::sleep_for(300ms);  // 0 to 0.3 s: silence
    audio.play(sound);                   // 0.3 to 0.5 s: the beep
    std::this_thread::sleep_for(400ms);
    audio.playMusic(music);  // from 0.7 s: the hum, held from 1.2 s
    std::this_thread::sleep_for(500ms);
    audio.setPaused(true);
    EXPECT_TRUE(audio.backend().playing(0)) << "a held voice still counts as playing";
    std::this_thread::sleep_for(400ms);
  }  // the device closes and finishes its file
  // Each window lies at least 0.05 s inside its stretch, which leaves room for late sleeps and
  // device latency. The beep, for instance, sounds from 0.3 to 0.5 s and is measured from 0.35 to
  // 0.45 s.
  const double silence = wave.rms(0.05, 0.25);
  const double beep = wave.rms(0.35, 0.45);
  const double music = wave.rms(0.8, 1.1);
  const double paused = wave.rms(1.35, 1.5);
  EXPECT_LT(silence, 0.001);
  EXPECT_GT(beep, 0.1);
  EXPECT_GT(music, 0.05);
  EXPECT_LT(paused, 0.001) << "paused, the device mixes silence";
}

}  // namespace
