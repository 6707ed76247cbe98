// line_editor_fuzz.cpp -- the line editor and ReadNumber fed any stream of keys
#include "platform/screen.h"
#include "platform/sim/sim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sim::Reset();
  sim::QueueText({reinterpret_cast<const char*>(data), size});
  // Runs until the keys are used up; the simulator then stops the run.
  sim::Run([]() -> int {
    char line[31];
    for (;;) {
      platform::ReadLine(line);
      platform::ReadNumber();
      platform::DiscardInputLine();
    }
  });
  return 0;
}
