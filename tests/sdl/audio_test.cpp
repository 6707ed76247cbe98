// audio_test.cpp -- the speaker's device on SDL's dummy audio driver: closed in a long silence,
// opened again by the player or by a tone, which then sounds whole
#include <SDL.h>
#include <gtest/gtest.h>

#include <mutex>
#include <span>
#include <vector>

#include "platform/core/device.h"
#include "platform/sdl/audio.h"
#include "platform/system.h"
#include "tests/sdl/dummy_display.h"
#include "tools/measure/hit_scan.h"

namespace {

namespace audio = platform::sdl::audio;

struct Heard {
  std::mutex mutex;
  std::vector<float> samples;
  int sample_rate = 0;
};
Heard heard;

void Hear(std::span<const float> block, int sample_rate) {
  const std::lock_guard lock(heard.mutex);
  heard.samples.insert(heard.samples.end(), block.begin(), block.end());
  heard.sample_rate = sample_rate;
}

std::size_t SamplesHeard() {
  const std::lock_guard lock(heard.mutex);
  return heard.samples.size();
}

// Waits in the game's own Delays, as long as a loaded machine may need, for the device to be
// open (or closed).
bool DeviceComes(bool open) {
  for (int wait = 0; wait < 3000 && audio::DeviceOpen() != open; ++wait) platform::Delay(10);
  return audio::DeviceOpen() == open;
}

class SdlAudio : public sdl_testing::DummyDisplay {
 protected:
  // The device as a long silence leaves it, whatever came before: a rest (a tone of 0 Hz) has
  // it open, then nothing more comes.
  static void LeaveItInASilence() {
    platform::Beep(0, 1);
    ASSERT_TRUE(DeviceComes(true)) << "a tone opens the device";
    ASSERT_TRUE(DeviceComes(false)) << "the device stays open in a silence";
  }
};

TEST_F(SdlAudio, ClosedInASilenceAndOpenedAgainByAKeyOrAClickNotByMotion) {
  struct Case {
    SDL_Event input;
    bool opens;
  };
  const Case cases[] = {{sdl_testing::KeyDown(SDLK_a), true},
                        {sdl_testing::Button(SDL_BUTTON_LEFT, true), true},
                        {sdl_testing::Motion(20, 30), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.type);
    ASSERT_NO_FATAL_FAILURE(LeaveItInASilence());
    sdl_testing::Push(c.input);
    platform::device::PollInput();
    if (c.opens) {
      EXPECT_TRUE(DeviceComes(true));
    } else {
      // Long enough for the worker to have opened it, were it asked to.
      platform::Delay(300);
      EXPECT_FALSE(audio::DeviceOpen());
    }
  }
}

TEST_F(SdlAudio, AHitWhileTheDeviceIsClosedSoundsWholeOnceItIsBack) {
  ASSERT_NO_FATAL_FAILURE(LeaveItInASilence());
  audio::Listen(Hear);
  for (const std::uint16_t frequency : {440, 540, 640, 540, 440}) platform::Beep(frequency, 1);
  EXPECT_TRUE(DeviceComes(true));
  for (int wait = 0; wait < 3000 && SamplesHeard() < 48'000; ++wait) platform::Delay(10);
  audio::Listen(nullptr);
  const std::lock_guard lock(heard.mutex);
  const hit_scan::Scan scan = hit_scan::Find(heard.samples, heard.sample_rate);
  EXPECT_EQ(scan.hits.size(), 1u);
  EXPECT_EQ(scan.other_sounds, 0u);
}

}  // namespace
