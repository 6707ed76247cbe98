// level_tick.h -- the real game's level-1 tick, timed from whole games on the device the
// program links: the SDL window for the bench, the simulator for its test
#pragma once

#include <cstdint>
#include <optional>

#include "board/pantalla.h"
#include "records/records.h"
#include "shell/shell.h"

namespace level_tick {

inline constexpr std::uint16_t kGameDelay = 275;
// 150 readings of the mouse, each followed by Delay(1), then Delay(GameDelay).
inline constexpr double kWaitsPerTickMs = 150.0 + kGameDelay;

// The modules started and the graphics screen on, with what the shell holds for a whole
// run: the board, the enemies and a table of placeholders, so that a score of 0 asks for no
// name.
class Games {
 public:
  Games();
  ~Games();
  Games(const Games&) = delete;
  Games& operator=(const Games&) = delete;

  // Milliseconds of one whole game of exactly `ticks` ticks on the device's clock, or none
  // when the enemies won it first: spoiling every computer can take as few as three ticks,
  // and such a game ends with the game-over pause of a second instead of at its Escape.
  std::optional<double> GameMs(int ticks);
  // The mean of `ticks` ticks: a game of ticks + 1 ticks less a game of one, so the drawing
  // of the board at the start drops out. A pair with a lost game is played again; none when
  // the enemies won every try.
  std::optional<double> TickMs(int ticks);
  // Games the enemies won so far, not measured.
  int LostGames() const { return lost_games_; }

 private:
  pantalla::Board board_ = nullptr;
  juego::EnemyArray enemies_{};
  records::RecordTable table_ = nullptr;
  int lost_games_ = 0;
};

}  // namespace level_tick
