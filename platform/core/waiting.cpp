// waiting.cpp -- when the device's waits end and where they may show a frame
#include "platform/core/waiting.h"

#include <algorithm>

#include "platform/core/core.h"

namespace platform::core::waiting {

static_assert(kRunSlackUs + kPresentRoomUs < core::kWaitChainUs,
              "a run of waits must keep its chain through the slack and a frame");

Waiting PlanWait(WaitHistory& history, std::uint64_t start, std::uint64_t deadline, bool for_input,
                 bool events_wake) {
  if (for_input && events_wake) deadline = std::max(deadline, start + kIdlePollUs);
  const bool in_run = !for_input && start - history.last_deadline < core::kWaitChainUs &&
                      deadline != history.last_tone_end;
  // A wait already late is catching up: it ends at once.
  const bool slack = in_run && events_wake && start < deadline;
  if (!for_input) history.last_deadline = deadline;
  return {deadline, for_input, in_run, slack ? deadline + kRunSlackUs : deadline};
}

bool Over(std::uint64_t now, const Waiting& wait, bool input) {
  return now >= wait.deadline && (input || now >= wait.latest);
}

bool RoomToPresent(std::uint64_t at, const Waiting& wait) {
  return at < wait.deadline &&
         (wait.for_input || wait.in_run || wait.deadline - at >= kPresentRoomUs);
}

}  // namespace platform::core::waiting
