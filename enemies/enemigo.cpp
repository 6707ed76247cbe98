// enemigo.cpp -- one enemy per handle: its record, placement on the border and random steps
#include "enemies/enemigo.h"

#include <array>

#include "common/ctes.h"
#include "enemies/record.h"
#include "platform/system.h"

namespace enemigo {

namespace {

constexpr std::uint16_t FirstLine = 1;
constexpr std::uint16_t LastLine = ctes::BoardSize;

// The eight step directions, drawn as 1..8, clockwise from up.
struct Direction {
  int rowChange;
  int columnChange;
};
constexpr std::uint16_t DirectionCount = 8;
constexpr std::array<Direction, DirectionCount> Directions{{
    {-1, 0},   // 1 up
    {-1, +1},  // 2 up-right
    {0, +1},   // 3 right
    {+1, +1},  // 4 down-right
    {+1, 0},   // 5 down
    {+1, -1},  // 6 down-left
    {0, -1},   // 7 left
    {-1, -1},  // 8 up-left
}};

bool EnemyExists(const Enemy& enemy) {
  return enemy != nullptr;
}

bool RoomForEnemy() {
  return platform::HeapHasRoom(sizeof(EnemyRecord));
}

void ResetEnemy(EnemyRecord& record) {
  record = EnemyRecord{FirstLine, FirstLine, false, false};
}

// A change of -1, 0 or +1 keeps a line number on the grid.
bool StaysOnGrid(std::uint16_t line, int change) {
  return (change >= 0 || line > FirstLine) && (change <= 0 || line < LastLine);
}

bool Allowed(const Direction& direction, std::uint16_t column, std::uint16_t row) {
  return StaysOnGrid(row, direction.rowChange) && StaysOnGrid(column, direction.columnChange);
}

std::uint16_t Moved(std::uint16_t line, int change) {
  return static_cast<std::uint16_t>(line + change);
}

// 1..13 from one draw.
std::uint16_t RandomLine() {
  return platform::Random(ctes::BoardSize) + FirstLine;
}

// Random(2) not 0 picks the far side of the pair (bottom, right).
std::uint16_t RandomSide() {
  return platform::Random(2) != 0 ? LastLine : FirstLine;
}

// Runs the operation on the record when the enemy exists; status tells which.
template <class Operation>
void WithEnemy(Enemy& enemy, bool& status, Operation operation) {
  status = EnemyExists(enemy);
  if (status) operation(*enemy);
}

}  // namespace

void Init() {
  platform::Randomize();
}

void CreateEnemy(Enemy& enemy, bool& status) {
  status = RoomForEnemy();
  if (!status) return;
  enemy = platform::HeapNew<EnemyRecord>();
  ResetEnemy(*enemy);
}

void DestroyEnemy(Enemy& enemy, bool& status) {
  status = EnemyExists(enemy);
  if (status) platform::HeapDelete(enemy);
}

void PlaceEnemyOnEdge(Enemy& enemy, bool& status) {
  WithEnemy(enemy, status, [](EnemyRecord& record) {
    if (platform::Random(2) != 0) {  // top or bottom border
      record.column = RandomLine();
      record.row = RandomSide();
    } else {  // left or right border
      record.column = RandomSide();
      record.row = RandomLine();
    }
    record.busy = false;
    record.smashed = false;
  });
}

void StepEnemy(Enemy& enemy, bool& status) {
  WithEnemy(enemy, status, [](EnemyRecord& record) {
    const Direction* direction = nullptr;
    do {
      direction = &Directions[platform::Random(DirectionCount)];
    } while (!Allowed(*direction, record.column, record.row));
    record.row = Moved(record.row, direction->rowChange);
    record.column = Moved(record.column, direction->columnChange);
  });
}

void GetEnemy(Enemy& enemy, std::uint16_t& column, std::uint16_t& row, bool& busy, bool& status) {
  WithEnemy(enemy, status, [&](const EnemyRecord& record) {
    column = record.column;
    row = record.row;
    busy = record.busy;
  });
}

void SetBusy(Enemy& enemy, bool& status) {
  WithEnemy(enemy, status, [](EnemyRecord& record) { record.busy = true; });
}

void ClearBusy(Enemy& enemy, bool& status) {
  WithEnemy(enemy, status, [](EnemyRecord& record) { record.busy = false; });
}

void SmashEnemy(Enemy& enemy, bool& status) {
  WithEnemy(enemy, status, [](EnemyRecord& record) { record.smashed = true; });
}

}  // namespace enemigo
