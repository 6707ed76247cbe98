// waiting_test.cpp -- when the device's waits end, without a device
#include "platform/core/waiting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/core.h"

namespace {

using platform::core::waiting::kIdlePollUs;
using platform::core::waiting::kRunSlackUs;
using platform::core::waiting::Over;
using platform::core::waiting::PlanWait;
using platform::core::waiting::WaitHistory;

constexpr std::uint64_t kLast = 1'000'000;  // the deadline of the wait before

// One call of PlanWait: the five arguments that differ from case to case, then the plan it must
// return. All times are microseconds on one clock.
struct WaitCase {
  std::string name;
  std::uint64_t start;
  std::uint64_t deadline;
  bool for_input;
  bool events_wake;
  // A beep's wait is recognised by this value: where it equals the deadline, the wait gets no
  // slack. 0 stands for no tone.
  std::uint64_t tone_end;  // of the last tone
  // expected
  std::uint64_t deadline_after;
  bool in_run;
  // when the wait ends if no input comes
  std::uint64_t latest;
};

constexpr std::uint64_t kNext = kLast + 1'000;  // a Delay(1) chained to it
// A gap of exactly kWaitChainUs is already too long to chain, so a Delay started here is on its
// own.
constexpr std::uint64_t kApart = kLast + platform::core::kWaitChainUs;

TEST(Waits, EndAtTheirDeadlineOrSleepOnInARun) {
  const WaitCase cases[] = {
      {"a Delay in a run sleeps on past its deadline where events wake the wait", kLast + 100,
       kNext, false, true, 0, kNext, true, kNext + kRunSlackUs},
      {"a Delay in a run that is already late catches up at once", kLast + 5'000, kNext, false,
       true, 0, kNext, true, kNext},
      {"a Delay in a run ends at its deadline where events can't wake the wait", kLast + 100, kNext,
       false, false, 0, kNext, true, kNext},
      {"a Delay on its own ends at its deadline", kApart, kApart + 1'000, false, true, 0,
       kApart + 1'000, false, kApart + 1'000},
      {"a beep's wait ends at its deadline", kLast + 100, kNext, false, true, kNext, kNext, false,
       kNext},
      {"a poll for input waits for input a while where events wake it", kLast + 100, kLast + 1'100,
       true, true, 0, kLast + 100 + kIdlePollUs, false, kLast + 100 + kIdlePollUs},
      {"a poll for input keeps its deadline where events can't wake it", kLast + 100, kLast + 1'100,
       true, false, 0, kLast + 1'100, false, kLast + 1'100},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // PlanWait writes to the history, so each case needs a new one.
    WaitHistory history{kLast, c.tone_end};
    const auto wait = PlanWait(history, c.start, c.deadline, c.for_input, c.events_wake);
    EXPECT_EQ(wait.deadline, c.deadline_after);
    EXPECT_EQ(wait.in_run, c.in_run);
    EXPECT_EQ(wait.latest, c.latest);
    // Only a timed wait is the one the next wait chains to.
    EXPECT_EQ(history.last_deadline, c.for_input ? kLast : c.deadline_after);
  }
}

TEST(Waits, InputEndsTheSlackButNeverTheWaitBeforeItsDeadline) {
  WaitHistory history{kLast, 0};
  const auto wait = PlanWait(history, kLast + 100, kNext, false, true);
  // Input one microsecond before the deadline must not cut a Delay short.
  EXPECT_FALSE(Over(kNext - 1, wait, true));
  EXPECT_FALSE(Over(kNext, wait, false));
  EXPECT_TRUE(Over(kNext, wait, true));
  // Without input the whole slack is slept, and the wait is over at `latest` itself, not one
  // microsecond after it.
  EXPECT_FALSE(Over(wait.latest - 1, wait, false));
  EXPECT_TRUE(Over(wait.latest, wait, false));
}

}  // namespace
