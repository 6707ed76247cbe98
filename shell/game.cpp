// game.cpp -- one game: ticks of mouse watching, busy and step phases, levels and the end
#include <array>

#include "decorations/adornos.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "shell/shell.h"

namespace juego {
namespace {

// Hits needed to finish levels 1 to 5; level 6 never finishes.
constexpr std::array<std::uint16_t, 5> LevelThresholds = {10, 20, 30, 50, 80};
constexpr std::uint16_t ComputersPerLevel = 4;
constexpr std::uint16_t FirstEnemies = 6;
constexpr std::uint16_t EnemiesPerLevel = 4;
constexpr std::uint16_t DelayPerLevel = 25;
constexpr std::uint16_t ReadingsPerWatch = 50;
constexpr std::uint16_t LeftNumberX = 185;
constexpr std::uint16_t TotalX = 490;
constexpr std::uint16_t NumbersY = 454;

struct GameState {
  std::uint16_t Level;
  std::uint16_t EnemiesInPlay;  // enemies 1..EnemiesInPlay take part
  std::uint16_t LevelHits;      // the left number
  std::uint16_t BankedScore;    // hits of the finished levels
  std::uint16_t TickDelay;      // the pause at the end of each tick
  bool GameOver;                // no intact computer is left
};

bool LevelComplete(std::uint16_t hits, std::uint16_t level) {
  return level >= 1 && level <= LevelThresholds.size() && hits >= LevelThresholds[level - 1];
}

// (row, column) of the square under the pixel; 14 only for the last pixel line or column.
void CellAtPixel(std::uint16_t y, std::uint16_t x, std::uint16_t& row, std::uint16_t& column) {
  row = static_cast<std::uint16_t>((y - ctes::BoardY) / ctes::CellSize + 1);
  column = static_cast<std::uint16_t>((x - ctes::BoardX) / ctes::CellSize + 1);
}

void ShowScores(std::uint16_t left, std::uint16_t total) {
  adornos::ShowNumber(left, LeftNumberX, NumbersY);
  adornos::ShowNumber(total, TotalX, NumbersY);
}

// What GetEnemy tells of one enemy.
struct EnemySquare {
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  bool busy = false;
};

EnemySquare ReadEnemy(enemigo::Enemy& enemy) {
  EnemySquare square;
  enemigo::GetEnemy(enemy, square.column, square.row, square.busy, Ok);
  return square;
}

void DrawEnemyOnBoard(enemigo::Enemy& enemy) {
  HideMouseOverBoard();
  enemigo::DrawEnemy(enemy, ctes::BoardX, ctes::BoardY);
  platform::ShowMouse(true);
}

void HitEnemy(enemigo::Enemy& enemy, std::uint16_t& levelHits, std::uint16_t& bankedScore) {
  enemigo::SmashEnemy(enemy, Ok);
  adornos::PlayHitSound();
  DrawEnemyOnBoard(enemy);  // the splash stays until its square is drawn again
  enemigo::PlaceEnemyOnEdge(enemy, Ok);
  ++levelHits;
  ShowScores(levelHits, static_cast<std::uint16_t>(bankedScore + levelHits));
}

// A reading with the left or right button down hits every enemy on the pointed square. Nothing
// waits for the button to come up, so a held button hits again at every reading, as it always did.
void CheckClick(std::uint16_t& levelHits, std::uint16_t& bankedScore, EnemyArray& enemies,
                std::uint16_t n) {
  platform::MouseState mouse;
  platform::ReadMouse(mouse);
  if (!mouse.left && !mouse.right) return;
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  CellAtPixel(mouse.y, mouse.x, row, column);
  for (std::uint16_t i = 0; i < n; ++i) {
    const EnemySquare enemy = ReadEnemy(enemies[i]);
    if (enemy.column == column && enemy.row == row) HitEnemy(enemies[i], levelHits, bankedScore);
  }
}

void WatchMouse(std::uint16_t& levelHits, std::uint16_t& bankedScore, EnemyArray& enemies,
                std::uint16_t n) {
  for (std::uint16_t reading = 0; reading < ReadingsPerWatch; ++reading) {
    CheckClick(levelHits, bankedScore, enemies, n);
    platform::Delay(1);
  }
}

// An enemy on an intact computer spoils it and stays one step; a busy one walks on.
void BusyPhase(pantalla::Board& board, EnemyArray& enemies, std::uint16_t n) {
  for (std::uint16_t i = 0; i < n; ++i) {
    const EnemySquare enemy = ReadEnemy(enemies[i]);
    if (enemy.busy) {
      enemigo::ClearBusy(enemies[i], Ok);
      DrawEnemyOnBoard(enemies[i]);
      continue;
    }
    bool isComputer = false;
    pantalla::IsComputerAt(board, enemy.column, enemy.row, isComputer, Ok);
    if (!isComputer) continue;
    enemigo::SetBusy(enemies[i], Ok);
    pantalla::SpoilComputer(board, enemy.column, enemy.row, Ok);
    DrawEnemyOnBoard(enemies[i]);
  }
}

// Every enemy that isn't busy steps; the square it left is drawn again from the board.
void StepPhase(EnemyArray& enemies, pantalla::Board& board, std::uint16_t n) {
  for (std::uint16_t i = 0; i < n; ++i) {
    const EnemySquare left = ReadEnemy(enemies[i]);
    if (!Ok || left.busy) continue;
    enemigo::StepEnemy(enemies[i], Ok);
    DrawEnemyOnBoard(enemies[i]);
    HideMouseOverBoard();
    pantalla::DrawCell(board, left.row, left.column, ctes::BoardX, ctes::BoardY);
    platform::ShowMouse(true);
  }
}

// New computers, the enemies back on the border and the board drawn again without them.
void NewLevel(pantalla::Board& board, EnemyArray& enemies, std::uint16_t level, std::uint16_t n) {
  pantalla::PlaceComputers(board, static_cast<std::uint16_t>(ComputersPerLevel * level), Ok);
  for (std::uint16_t i = 0; i < n; ++i) enemigo::PlaceEnemyOnEdge(enemies[i], Ok);
  HideMouseOverBoard();
  pantalla::DrawBoard(board, ctes::BoardX, ctes::BoardY);
}

void ChangeLevel(GameState& game, pantalla::Board& board, EnemyArray& enemies) {
  ++game.Level;
  game.EnemiesInPlay = static_cast<std::uint16_t>(game.EnemiesInPlay + EnemiesPerLevel);
  // A pause under 25 ms stops at 0 instead of wrapping round to a pause of 65 seconds.
  game.TickDelay = game.TickDelay > DelayPerLevel
                       ? static_cast<std::uint16_t>(game.TickDelay - DelayPerLevel)
                       : 0;
  NewLevel(board, enemies, game.Level, game.EnemiesInPlay);
  game.BankedScore = static_cast<std::uint16_t>(game.BankedScore + game.LevelHits);
  game.LevelHits = 0;
  ShowScores(0, game.BankedScore);
}

// One tick; returns the one key it reads (NUL when none): every other key waits a tick each.
char GameTick(GameState& game, pantalla::Board& board, EnemyArray& enemies) {
  platform::ShowMouse(true);
  WatchMouse(game.LevelHits, game.BankedScore, enemies, game.EnemiesInPlay);
  BusyPhase(board, enemies, game.EnemiesInPlay);
  WatchMouse(game.LevelHits, game.BankedScore, enemies, game.EnemiesInPlay);
  StepPhase(enemies, board, game.EnemiesInPlay);
  WatchMouse(game.LevelHits, game.BankedScore, enemies, game.EnemiesInPlay);
  platform::Delay(game.TickDelay);
  const char key = PollKey();
  pantalla::AllComputersSpoiled(board, game.GameOver);
  if (!game.GameOver && LevelComplete(game.LevelHits, game.Level)) {
    ChangeLevel(game, board, enemies);
  }
  return key;
}

void ShowGameOver() {
  HideMouseOverBoard();
  adornos::ShowPicture("fin.rle");
  adornos::PlayTune("muerto.mus", 1);
  platform::Delay(1000);
}

// Players who got past level 5 see their own picture.
void ShowFinale(std::uint16_t level) {
  if (level <= LevelThresholds.size()) return;
  adornos::ShowPicture("menupas.rle");
  WaitKey();
}

}  // namespace

void PlayGame(pantalla::Board& board, EnemyArray& enemies, records::RecordTable& table,
              std::uint16_t delay) {
  HideMouseOverBoard();
  adornos::ShowPicture("fondo.rle");
  GameState game{.Level = 1,
                 .EnemiesInPlay = FirstEnemies,
                 .LevelHits = 0,
                 .BankedScore = 0,
                 .TickDelay = delay,
                 .GameOver = false};
  NewLevel(board, enemies, game.Level, game.EnemiesInPlay);
  char key = '\0';
  do {
    key = GameTick(game, board, enemies);
  } while (key != ctes::Escape && !game.GameOver);
  const auto score = static_cast<std::uint16_t>(game.BankedScore + game.LevelHits);
  // Held until the name is entered: a quit during the lost game's picture and tune, or at the
  // name prompt, still puts the finished game's score in the table.
  HoldScore(score);
  if (game.GameOver) ShowGameOver();
  ShowFinale(game.Level);
  EnterName(table, score);
}

}  // namespace juego
