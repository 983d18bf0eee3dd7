/*
 * Asks the real ALSA library for a missing device, once while an AlsaMessages object lives and
 * once after it has gone, and looks where the complaint lands. First it must be in last() with
 * standard error empty, then on standard error again. Without the library the test is skipped.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AlsaMessages.h"

using platform::AlsaMessages;

namespace {

// snd_pcm_open and snd_pcm_close, found as OpenAL Soft finds them.
using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
using PcmClose = int (*)(void* pcm);

}  // namespace

TEST(AlsaMessages, KeepsAlsasLinesOffTheTerminalAndGivesTheLatestUntilItGoes) {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) {
    GTEST_SKIP() << "no ALSA library on this machine";
  }
  const auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  const auto close = reinterpret_cast<PcmClose>(dlsym(alsa, "snd_pcm_close"));
  ASSERT_NE(open, nullptr);
  // A device that no machine has: ALSA says it knows no such PCM.
  const auto openMissing = [&] {
    void* pcm = nullptr;
    const int result = open(&pcm, "squadrun_no_such_device", 0, 0);
    if (result == 0 && pcm != nullptr) {
      close(pcm);
    }
    return result;
  };
  {
    // The inner block ends this object's life before the second attempt, which needs ALSA's own
    // output back. Its lifetime is the only switch.
    const AlsaMessages kept;
    ASSERT_TRUE(kept.keeping());
    EXPECT_EQ(kept.last(), "") << "nothing said yet";
    testing::internal::CaptureStderr();
    EXPECT_LT(openMissing(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(kept.last().find("squadrun_no_such_device"), std::string::npos) << kept.last();
  }
  testing::internal::CaptureStderr();
  EXPECT_LT(openMissing(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("squadrun_no_such_device"),
            std::string::npos)
      << "ALSA writes its own lines again";
  dlclose(alsa);
}
