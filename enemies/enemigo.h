// enemigo.h -- one enemy per handle: its record, placement, steps, states and pictures
#pragma once

#include <cstdint>

namespace enemigo {

struct EnemyRecord;          // private to enemigo.cpp
using Enemy = EnemyRecord*;  // none is nullptr

// Seeds the random generator (module initialisation).
void Init();

// status := the heap had room; the enemy starts at column 1, row 1, not busy.
void CreateEnemy(Enemy& enemy, bool& status);
// status := the enemy existed; the handle becomes none.
void DestroyEnemy(Enemy& enemy, bool& status);

// Every operation below reports in status whether the enemy exists, and does
// nothing else (no random draw, no out-parameter written) when it doesn't.

// A random square of the border; busy and smashed cleared.
void PlaceEnemyOnEdge(Enemy& enemy, bool& status);
// A random step to one of the neighbouring squares on the grid.
void StepEnemy(Enemy& enemy, bool& status);
void GetEnemy(Enemy& enemy, std::uint16_t& column, std::uint16_t& row, bool& busy, bool& status);
void SetBusy(Enemy& enemy, bool& status);
void ClearBusy(Enemy& enemy, bool& status);
void SmashEnemy(Enemy& enemy, bool& status);

// The walking, busy or smashed picture on the enemy's square for the board
// origin (originX, originY). Must be given an existing enemy; never erases.
void DrawEnemy(Enemy& enemy, std::uint16_t originX, std::uint16_t originY);

}  // namespace enemigo
