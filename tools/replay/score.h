// score.h -- the score the player last saw: the TOTAL number of the game screen
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/picture.h"

namespace replay_tool {

class ScoreWatcher {
 public:
  // Reads the ten digit images from the current directory; false (and why) without them.
  bool LoadDigits(std::string& error);
  // When the screen shows the game's five-digit TOTAL, remembers its value.
  void Look();
  // The TOTAL last seen, none when no game was on the screen.
  std::optional<int> last() const { return last_; }

 private:
  std::optional<int> DigitAt(int x) const;

  std::array<picture::Image, 10> digits_;
  bool loaded_ = false;
  std::uint64_t generation_ = ~0ull;
  std::optional<int> last_;
};

}  // namespace replay_tool
