// record.h -- the enemy record, shared by enemigo's own .cpp files only
#pragma once

#include <cstdint>

namespace enemigo {

struct EnemyRecord {
  std::uint16_t column;  // 1..13, 1 the leftmost
  std::uint16_t row;     // 1..13, 1 the top
  bool busy;             // spoiling the computer of its square
  bool smashed;          // just hit: drawn as the splash until placed again
};

}  // namespace enemigo
