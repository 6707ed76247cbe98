// simulator_test.cpp -- how runs end: returns, exits, quits, exhausted scripts, time limits
#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

// Runs small programs under sim::Run and checks what ended them, their exit status and the virtual
// time they reached. The order matters: sim::Reset comes first, because it also removes the quit
// handler and the script, then the handler and the quit time are set, and then the program waits.
// The handlers count themselves in one global, which a test sets to 0 before using it.
int WaitForever() {
  for (;;) platform::Delay(10);
}

int quit_handler_calls = 0;

void SaveAndEnd() {
  ++quit_handler_calls;
  platform::ExitProgram(3);
}

void KeepRunning() {
  ++quit_handler_calls;
}

TEST(Run, ReturnAndExit) {
  sim::Reset();
  sim::RunResult result = sim::Run([] { return 4; });
  EXPECT_EQ(result.end, sim::End::kReturned);
  EXPECT_EQ(result.status, 4);
  // The return type is written out because the body has no return statement; it would be deduced
  // as void, and Run needs a status.
  result = sim::Run([]() -> int { platform::ExitProgram(2); });
  EXPECT_EQ(result.end, sim::End::kExited);
  EXPECT_EQ(result.status, 2);
}

TEST(Run, ReadKeyOnAnExhaustedScriptStopsTheRun) {
  sim::Reset();
  sim::QueueText("a", 20);
  const sim::RunResult result = sim::Run([] {
    platform::ReadKey();
    platform::ReadKey();
    return 0;
  });
  EXPECT_EQ(result.end, sim::End::kScriptExhausted);
  EXPECT_NE(result.message.find("at 20 ms"), std::string::npos) << result.message;
}

TEST(Run, AProgramThatNeverEndsStopsAtTheTimeLimit) {
  sim::Reset({.time_limit_ms = 1000});
  const sim::RunResult result = sim::Run(WaitForever);
  EXPECT_EQ(result.end, sim::End::kTimeLimit);
  EXPECT_EQ(sim::NowMs(), 1000u);
  sim::Reset({.time_limit_ms = 1000});
  // With no key left in the script the wait can't end, and that is reported instead of the time
  // limit. The key queued next lies beyond the limit of 1000 ms, so there the limit comes first.
  EXPECT_EQ(sim::Run([] { return platform::ReadKey(); }).end, sim::End::kScriptExhausted);
  sim::QueueKey('x', 5000);
  EXPECT_EQ(sim::Run([] { return platform::ReadKey(); }).end, sim::End::kTimeLimit);
}

TEST(Quit, ClosingTheWindowRunsTheHandlerWithinAWait) {
  sim::Reset();
  quit_handler_calls = 0;
  platform::SetQuitHandler(SaveAndEnd);
  // 125 falls inside the wait from 120 to 130 ms, so the handler has to cut in before that wait is
  // over.
  sim::QuitAt(125);
  const sim::RunResult result = sim::Run(WaitForever);
  EXPECT_EQ(result.end, sim::End::kExited);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(quit_handler_calls, 1);
  EXPECT_EQ(sim::NowMs(), 125u);
}

TEST(Quit, WithoutAHandlerTheProgramEnds) {
  sim::Reset();
  sim::QuitAt(50);
  const sim::RunResult result = sim::Run([] { return platform::ReadKey(); });
  EXPECT_EQ(result.end, sim::End::kExited);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(sim::NowMs(), 50u);
}

TEST(Quit, AHandlerThatReturnsLetsTheWaitGoOn) {
  sim::Reset();
  quit_handler_calls = 0;
  platform::SetQuitHandler(KeepRunning);
  sim::QuitAt(50);
  platform::Delay(100);
  EXPECT_EQ(quit_handler_calls, 1);
  EXPECT_EQ(sim::NowMs(), 100u);
  sim::Reset();
  sim::QuitAt(50);
  // Stops short of the quit at 50 ms, which then falls within the Run below.
  platform::Delay(10);
  EXPECT_EQ(sim::Run(WaitForever).end, sim::End::kExited) << "the reset removed the handler";
}

}  // namespace
