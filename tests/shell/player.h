// player.h -- a simulated player for whole-program runs: data files, what is on the screen,
// and a mouse bot that reacts to it by typing keys and clicking
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/sim/sim.h"

namespace shell_test {

// A fresh machine; a run that still waits after 20 virtual minutes is stopped.
void FreshMachine(sim::Options options = {});

// Fixture data files: each picture one colour (the menu covers only the top two text rows, so
// what a screen left below stays visible), digit d one block of colour d + 1, each melody one
// frequency of its own. Files named in `missing` are not written.
void WriteFixtureFiles(const std::vector<std::string_view>& missing = {});

inline constexpr std::uint16_t kBarbqHz = 65;
inline constexpr std::uint16_t kStarwarsHz = 73;
inline constexpr std::uint16_t kMuertoHz[] = {82, 87};  // two notes
inline constexpr std::uint16_t kChirpHz = 640;          // the top of the hit chirp

enum class Screen {
  Console,
  Title,
  Story,
  Menu,
  Game,
  GameOver,
  Finale,
  Records,
  NameEntry,
  Delay,
  Question,
  Blank,
};
std::string_view Name(Screen screen);

// What a square of the board shows.
enum class Look {
  Empty,
  Computer,
  Spoiled,
  Girls,
  Boys,
  Enemy,
  BusyEnemy,
  Smashed,
  Other,
};
Look CellLook(std::uint16_t row, std::uint16_t column);
// The pixel at the centre of a square.
platform::MouseState PointAt(std::uint16_t row, std::uint16_t column, bool left = false,
                             bool middle = false, bool right = false);

// One thing the player does: when `screen` comes up (drawn anew since the last step) and
// `when` holds, `look` runs and then `keys` are typed. '\0' followed by a scan code is an
// extended key.
struct Step {
  Screen screen;
  std::string keys;
  std::function<void()> look = {};
  std::function<bool()> when = {};
};

// Installs itself as the simulator's mouse bot: it is asked at every wait and mouse reading.
class Player {
 public:
  explicit Player(std::vector<Step> steps);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  // Checks that the run left no file open.
  ~Player();

  // What the mouse does while a game is on screen; without it nothing is pressed.
  void OnGame(std::function<platform::MouseState(Player&)> play) { play_ = std::move(play); }

  Screen Classify() const;
  // The five-digit numbers at the bottom of the game screen; none when not drawn.
  std::optional<int> LeftNumber() const;
  std::optional<int> TotalNumber() const;
  // Hit chirps heard so far.
  int Hits() const;
  // What each square shows, row by row from (1, 1); read again only when the screen changed.
  const std::vector<Look>& Board() const;
  // How many squares show that.
  int Count(Look look) const;
  // The first square (top row first) that shows a walking or busy enemy.
  std::optional<std::pair<std::uint16_t, std::uint16_t>> VisibleEnemy() const;

  std::uint64_t now_ms() const { return now_ms_; }
  const std::vector<Screen>& seen() const { return seen_; }
  std::string SeenText() const;
  bool finished() const { return next_ == steps_.size(); }

 private:
  struct Picture {
    Screen screen;
    std::vector<std::uint8_t> pixels;  // as many as the file covers, row by row from (0, 0)
  };
  platform::MouseState React(std::uint64_t now_ms);
  bool Shows(const Picture& picture, bool game) const;
  std::optional<int> NumberAt(int x) const;

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::uint64_t last_generation_ = ~0ull;
  std::vector<Picture> pictures_;
  std::vector<std::vector<std::uint16_t>> digits_;
  std::function<platform::MouseState(Player&)> play_;
  std::vector<Screen> seen_;
  std::uint64_t now_ms_ = 0;
  Screen screen_ = Screen::Blank;
  std::uint64_t screen_generation_ = ~0ull;
  mutable std::vector<Look> board_;
  mutable std::uint64_t board_generation_ = ~0ull;
  mutable int hits_ = 0;
  mutable std::size_t tones_heard_ = 0;
};

// Types the keys now (see Step).
void Type(std::string_view keys);

// Clicks every enemy it sees with the left button until `hits` hits in this game, then
// presses Escape.
std::function<platform::MouseState(Player&)> HitThenEscape(int hits);
// The same, but then it lets the enemies spoil every computer.
std::function<platform::MouseState(Player&)> HitThenWatch(int hits);

// What a climb saw of one level.
struct LevelLog {
  int level = 0;
  std::optional<int> left;  // the numbers when the level came up
  std::optional<int> total;
  int hits = 0;        // hits of this game by then
  int computers = 0;   // squares showing an intact computer (or its preference picture)
  bool clean = false;  // nothing but stars and intact computers, all within rows 3..8
  std::uint64_t longest_pause_ms = 0;  // between two looks of the player during the level
};
struct ClimbLog {
  std::vector<LevelLog> levels;
  int first_hits = 0;  // chirps heard before the game
  std::uint64_t last_ms = 0;
  bool escaped = false;
};
// Clicks the enemies it sees until the level's hits are in (10, 20, 30, 50, 80), then waits
// for the next level; at `last_level` it stops clicking and presses Escape.
std::function<platform::MouseState(Player&)> Climb(int last_level, std::shared_ptr<ClimbLog> log);

}  // namespace shell_test
