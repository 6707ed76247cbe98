// audio_idle_test.cpp -- when the audio device is opened and closed, on a scripted clock
#include "platform/sdl/audio_idle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::sdl::AudioIdle;
using platform::sdl::kIdleSilenceUs;
using Step = AudioIdle::Step;

constexpr std::uint64_t kSecond = 1'000'000;
// An empty look_at means the wait has no end of its own: only an ask wakes the worker.
constexpr std::optional<std::uint64_t> kUntilAsked = std::nullopt;

// One look of the worker: the ask that woke it (if any), what it saw, what it should do and,
// when it waits, until when.
struct Look {
  std::uint64_t now;
  bool asked;
  // The time the silence is counted from when nothing sounds: with 2 s here, the close is due at 2
  // s + kIdleSilenceUs.
  std::uint64_t wanted;
  // While true, the silence is counted from now instead: a look at 10 s with wanted still 0 waits
  // until 10 s + kIdleSilenceUs.
  bool sounding;
  Step step;
  // Compared only when step is kWait; rows that open or close leave it at the default.
  std::optional<std::uint64_t> look_at = kUntilAsked;
};

struct Case {
  std::string name;
  bool recording;
  bool opens;  // whether the device opens when asked
  std::vector<Look> looks;
};

// The start asks for the device at 0, as the audio module does.
constexpr Look kStart{0, true, 0, false, Step::kOpen};

// Each row's looks run in time order on one AudioIdle, so a look depends on those before it. The
// limit itself already closes: at kSilence - 1 the answer is still to wait, at kSilence it is to
// close. The rows that jump to 100 s keep their order only while kIdleSilenceUs is no longer than
// that.
std::vector<Case> Cases() {
  constexpr std::uint64_t kSilence = kIdleSilenceUs;
  return {
      {"closes after a silence with no input",
       false,
       true,
       {kStart,
        {kSecond, false, 0, false, Step::kWait, kSilence},
        {kSilence - 1, false, 0, false, Step::kWait, kSilence},
        {kSilence, false, 0, false, Step::kClose}}},
      {"input in the silence puts the close off",
       false,
       true,
       {kStart,
        {kSilence, false, 2 * kSecond, false, Step::kWait, 2 * kSecond + kSilence},
        {2 * kSecond + kSilence, false, 2 * kSecond, false, Step::kClose}}},
      {"a tone sounding or waiting keeps it open",
       false,
       true,
       {kStart,
        {10 * kSecond, false, 0, true, Step::kWait, 10 * kSecond + kSilence},
        {10 * kSecond + kSilence, false, 10 * kSecond, false, Step::kClose}}},
      {"closed, it waits for an ask however long, and opens on one",
       false,
       true,
       {kStart,
        {kSilence, false, 0, false, Step::kClose},
        {100 * kSecond, false, 0, false, Step::kWait},
        {100 * kSecond, true, 100 * kSecond, false, Step::kOpen},
        {101 * kSecond, false, 100 * kSecond, false, Step::kWait, 100 * kSecond + kSilence}}},
      {"an ask that came while it was open opens nothing after the close",
       false,
       true,
       {kStart,
        {kSecond, true, 0, false, Step::kWait, kSilence},
        {kSilence, false, 0, false, Step::kClose},
        {kSilence + 1, false, 0, false, Step::kWait}}},
      {"an ask while it closes opens it again",
       false,
       true,
       {kStart,
        {kSilence, false, 0, false, Step::kClose},
        {kSilence + 1, true, kSilence + 1, false, Step::kOpen}}},
      {"a recording stays open",
       true,
       true,
       {kStart, {100 * kSecond, false, 0, false, Step::kWait}}},
      {"a device that would not open is not tried again",
       false,
       false,
       {kStart, {5 * kSecond, true, 5 * kSecond, false, Step::kWait}}},
  };
}

TEST(AudioIdle, OpensAndClosesAsTheSoundAndThePlayerNeedIt) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    AudioIdle idle(c.recording);
    for (const Look& look : c.looks) {
      SCOPED_TRACE(testing::Message() << "at " << look.now << " us");
      // The ask must come before Next, which is where it is answered: with the device closed it
      // gives kOpen, with it open just another wait.
      if (look.asked) idle.Ask();
      const Step step = idle.Next(look.now, look.wanted, look.sounding);
      // Fatal, because a wrong step would put the object in a state the remaining looks were not
      // written for.
      ASSERT_EQ(step, look.step);
      if (step == Step::kWait) {
        EXPECT_EQ(idle.LookAt(), look.look_at);
      } else if (step == Step::kOpen) {
        // The outcome is reported back before the next look. After false, the last case expects a
        // later ask to give kWait, not a second kOpen.
        idle.Opened(c.opens);
      } else {
        idle.Closed();
      }
    }
  }
}

}  // namespace
