// terminal_test.cpp -- with no display the console falls back to the terminal
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/core.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "FAILED: %s\n", what);
  std::exit(1);
}

void FeedStdin(const std::string& bytes) {
  int ends[2];
  if (pipe(ends) != 0) Fail("pipe");
  if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("write");
  }
  close(ends[1]);
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs in a process of its own: SDL must meet the missing display on its first call.
[[noreturn]] void RunWithoutDisplay() {
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A line longer than the keyboard's 15 places waits on stdin, it is not lost.
  const std::string long_line = "abcdefghijklmnopqrstuvwxyz0123456789";
  FeedStdin("sí\n" + long_line + "\n");
  // A name of its own: another user's run, or one beside it, may have left one in /tmp.
  std::string out = testing::TempDir() + "terminal_test_stdout-XXXXXX";
  const int made = mkstemp(out.data());
  if (made < 0 || close(made) != 0 || !std::freopen(out.c_str(), "w", stdout)) Fail("stdout");

  if (platform::SetVideoMode(platform::kGraphicsMode)) Fail("graphics mode without a display");
  if (platform::MouseReset()) Fail("a mouse without a display");
  platform::ConsoleWrite(CP437("¿Año?"));
  if (ReadWhole(out) != "¿Año?") Fail("console text on stdout");
  if (platform::ReadKey() != 's') Fail("first key");
  if (static_cast<unsigned char>(platform::ReadKey()) != 161) Fail("UTF-8 key as CP437");
  if (platform::ReadKey() != 13) Fail("line feed as Enter");
  char line[80];
  platform::ReadLine(line);
  if (line != long_line) Fail("a long line whole");
  if (platform::ReadKey() != 13) Fail("end of input as Enter");
  unlink(out.c_str());
  std::exit(0);
}

TEST(SdlWithoutDisplay, ConsoleFallsBackToTheTerminal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // SDL's reason goes to stderr.
  EXPECT_EXIT(RunWithoutDisplay(), testing::ExitedWithCode(0), "no-such-display");
}

// Also in a process of its own: stdout is a pipe whose reader has gone.
[[noreturn]] void WriteWithoutAReader() {
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int gone[2];
  int fresh[2];
  if (pipe(gone) != 0 || pipe(fresh) != 0) Fail("pipe");
  close(gone[0]);
  dup2(gone[1], STDOUT_FILENO);
  platform::ConsoleWrite("lost");  // the default SIGPIPE would end the process here
  dup2(fresh[1], STDOUT_FILENO);
  platform::ConsoleWrite(" and after");
  fcntl(fresh[0], F_SETFL, O_NONBLOCK);
  char byte = 0;
  if (read(fresh[0], &byte, 1) != -1) Fail("stdout written again after a failed write");
  const std::string_view console(platform::core::ConsoleCells().data(), 14);
  if (console != "lost and after") Fail("the console itself lost text");
  std::exit(0);
}

TEST(SdlWithoutDisplay, AFailedWriteOfStdoutTurnsTheMirrorOffAndNothingElse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WriteWithoutAReader(), testing::ExitedWithCode(0), "");
}

}  // namespace
