// shell.h -- what the shell's own files share: the status, the board geometry and
// the small key, text and cursor operations of every screen
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/pantalla.h"
#include "common/ctes.h"
#include "enemies/enemigo.h"
#include "records/records.h"

namespace juego {

inline constexpr std::uint16_t EnemyCount = 36;
using EnemyArray = std::array<enemigo::Enemy, EnemyCount>;

// The mouse rectangle: the board's squares and one pixel more on the right and at the bottom.
inline constexpr std::uint16_t BoardRight = ctes::BoardX + ctes::BoardSize * ctes::CellSize;
inline constexpr std::uint16_t BoardBottom = ctes::BoardY + ctes::BoardSize * ctes::CellSize;

// The status handed to every call that has one; mostly nobody reads it.
extern bool Ok;

inline constexpr std::string_view RecordsFile = "records.txt";

// Hides the pointer over the board until the next ShowMouse(true).
void HideMouseOverBoard();
// The key waiting, NUL when none; an extended key gives its second code, a..z come upper-cased.
char PollKey();
// Waits for a key and drops it.
void WaitKey();
// Writes the text from the cell (row, column) in that colour; the colour stays in force.
void TextAt(std::string_view text, std::uint16_t row, std::uint16_t column, std::uint16_t colour);
// The value in decimal, without leading zeros, as TextAt writes it.
void NumberAt(std::uint16_t value, std::uint16_t row, std::uint16_t column, std::uint16_t colour);

// One whole game, from level 1 to the name entry; delay is the starting tick pause.
void PlayGame(pantalla::Board& board, EnemyArray& enemies, records::RecordTable& table,
              std::uint16_t delay);
// The top ten; waits for a key.
void ShowRecords(records::RecordTable table);
// Asks for the player's name when the score reaches the top ten, then shows the table.
void EnterName(records::RecordTable& table, std::uint16_t score);
// Holds a finished game's score until EnterName has dealt with it and releases it.
void HoldScore(std::uint16_t score);
void ReleaseScore();
// For a quit while a score is held (the game-over pictures, the name prompt): a score that
// reaches the top ten goes in with the name typed so far, so a finished game is never lost.
void EnterHeldScore(records::RecordTable& table);
// settings false: the start-up measurement on the console; true: the screen that reads a new delay.
void DelayScreen(std::uint16_t& delay, bool settings);

}  // namespace juego
