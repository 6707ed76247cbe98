// save_test.cpp -- records.txt stays whole when saving is killed at any point or the disk fills
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "records/records.h"
#include "tests/records/records_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tempdir.h"

namespace {

using records_testing::Entry;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kFileName = "records.txt";
constexpr int kNoTracing = 3;  // the child's exit status when it can't be traced

// What an earlier run left: twelve lines, longer than what the new save writes.
std::string OldFile() {
  std::string file;
  for (int line = 12; line > 0; --line) {
    file += std::to_string(line * 1000) + " Antiguo jugador " + std::to_string(line) + "\r\n";
  }
  return file;
}

// Ten placeholders and forty entries with long names: more than the ten that are saved.
records::RecordTable BigTable() {
  std::vector<Entry> added;
  for (int i = 0; i < 40; ++i) {
    added.push_back({static_cast<std::uint16_t>(7 * i + 3),
                     "Jugadora n\xA3mero " + std::to_string(i) + std::string(30, 'z')});
  }
  return records_testing::MakeTable(true, added);
}

void Save(records::RecordTable& table) {
  bool status = false;
  records::SaveRecords(kFileName, table, status);
}

// Files in the current folder other than records.txt: temporaries of a save.
std::vector<std::string> OtherFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != kFileName) names.push_back(name);
  }
  return names;
}

// The bytes of the largest temporary, 0 when there is none.
std::uintmax_t LargestTemporary() {
  std::uintmax_t largest = 0;
  for (const std::string& name : OtherFiles()) {
    largest = std::max(largest, std::filesystem::file_size(name));
  }
  return largest;
}

void RemoveTemporaries() {
  for (const std::string& name : OtherFiles()) std::filesystem::remove(name);
}

// In the child: traced by the parent, it builds the table, stops, and saves it.
[[noreturn]] void SaveInTracedChild() {
  if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTracing);
  sim::Reset();
  records::RecordTable table = BigTable();
  raise(SIGSTOP);  // from here on the parent counts the system calls
  Save(table);
  _exit(0);
}

struct TracedSave {
  bool traced = true;   // false: this system doesn't let a child be traced
  bool killed = false;  // killed at the stop asked for, before it ended by itself
  int stops = 0;        // system-call stops seen
};

// Resumes the child to its next system-call entry or exit; false when it has ended.
bool NextStop(pid_t child) {
  int status = 0;
  ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
  waitpid(child, &status, 0);
  return WIFSTOPPED(status);
}

// Saves in a child and kills it with SIGKILL at its kill_at-th system-call stop, entry or
// exit, counted from the start of the save; a kill_at past the last stop lets it finish.
TracedSave SaveKilledAt(int kill_at) {
  const pid_t child = fork();
  if (child == 0) SaveInTracedChild();
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFSTOPPED(status)) return {.traced = false};
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL);
  TracedSave save;
  for (; save.stops < kill_at; ++save.stops) {
    if (!NextStop(child)) return save;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  save.killed = true;
  return save;
}

class SaveKilled : public ::testing::Test {
 protected:
  // A save that failed left its table and its file to the simulator, which frees them.
  void TearDown() override { sim::Reset(); }
  testing_support::TempDir dir_;
};

TEST_F(SaveKilled, AtEverySystemCallLeavesTheOldFileOrTheNewOneWhole) {
  const std::string old_file = OldFile();
  WriteFile(kFileName, old_file);
  const TracedSave whole = SaveKilledAt(1 << 20);
  if (!whole.traced) GTEST_SKIP() << "this system doesn't let a process trace its child";
  ASSERT_FALSE(whole.killed);
  const std::string new_file = ReadFile(kFileName);
  ASSERT_NE(new_file, old_file);
  ASSERT_EQ(std::count(new_file.begin(), new_file.end(), '\n'), records::Places);

  // The child's allocations may or may not need a system call, as the parent's heap stands, so
  // the kills go on, one stop later each time, until a save gets to its end before its kill.
  bool killed_with_temporary_written = false;
  bool killed = true;
  for (int stop = 0; killed && stop < 2 * whole.stops; ++stop) {
    SCOPED_TRACE("killed at system-call stop " + std::to_string(stop));
    WriteFile(kFileName, old_file);
    killed = SaveKilledAt(stop).killed;
    const std::string left = ReadFile(kFileName);
    ASSERT_TRUE(left == old_file || left == new_file) << left.size() << " bytes";
    if (!killed) {
      EXPECT_EQ(left, new_file) << "a save that got to its end left the old file";
    }
    killed_with_temporary_written |= left == old_file && LargestTemporary() == new_file.size();
    RemoveTemporaries();
  }
  EXPECT_FALSE(killed) << "the save never got to its end";
  EXPECT_TRUE(killed_with_temporary_written) << "no kill fell between the write and the rename";
}

TEST_F(SaveKilled, TheNextSaveRemovesTheTemporariesThatKilledSavesLeft) {
  WriteFile(kFileName, OldFile());
  const TracedSave whole = SaveKilledAt(1 << 20);
  if (!whole.traced) GTEST_SKIP() << "this system doesn't let a process trace its child";
  std::size_t most_left = 0;
  for (int stop = 0; stop < whole.stops; ++stop) {
    SaveKilledAt(stop);
    most_left = std::max(most_left, OtherFiles().size());
  }
  EXPECT_GT(most_left, 0u) << "no kill left a temporary";
  ASSERT_FALSE(SaveKilledAt(1 << 20).killed);
  EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().size() << " left, such as " << OtherFiles()[0];
}

using testing_support::FileSizeLimit;

sim::RunResult SaveWithRoomFor(rlim_t bytes) {
  sim::Reset();
  const FileSizeLimit limit(bytes);
  return sim::Run([] {
    records::RecordTable table = BigTable();
    Save(table);
    return 0;
  });
}

TEST_F(SaveKilled, FailingWritesKeepTheOldFileAndEndTheProgramNamingIt) {
  const std::string old_file = OldFile();
  sim::Reset();
  records::RecordTable table = BigTable();
  WriteFile(kFileName, old_file);  // the save merges with it, so its size is the one to cut
  Save(table);
  const std::size_t new_size = ReadFile(kFileName).size();
  records_testing::Destroy(table);
  for (const rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{new_size / 2}, rlim_t{new_size - 1}}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(new_size) + " bytes");
    WriteFile(kFileName, old_file);
    const sim::RunResult result = SaveWithRoomFor(room);
    EXPECT_EQ(result.end, sim::End::kExited) << result.message;
    EXPECT_NE(result.status, 0);
    ASSERT_EQ(sim::FatalMessages().size(), 1u);
    EXPECT_NE(sim::FatalMessages()[0].find(kFileName), std::string::npos)
        << sim::FatalMessages()[0];
    EXPECT_EQ(ReadFile(kFileName), old_file);
    EXPECT_TRUE(OtherFiles().empty()) << "a temporary was left: " << OtherFiles()[0];
  }
}

}  // namespace
