// screens.cpp -- the text screens of the graphics display: the top ten, the name entry
// and the delay settings, and the speed measurement at start-up
#include <algorithm>
#include <array>
#include <utility>

#include "calibration/retardo.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "shell/shell.h"

namespace juego {
namespace {

constexpr std::size_t NameBuffer = 30;  // characters of a name typed or shown
constexpr std::uint16_t FirstRecordRow = 6;
constexpr std::uint16_t ScoreColumn = 18;
constexpr std::uint16_t NameColumn = 30;
constexpr std::uint16_t ReferenceDelay = 275;

using Name = std::array<char, NameBuffer>;

// A finished game's score until EnterName has dealt with it.
struct HeldScore {
  bool held = false;
  std::uint16_t score = 0;
};

HeldScore Held;

// The name up to its NUL, or all of it when it fills the buffer.
std::string_view NameText(const Name& name) {
  return {name.data(),
          static_cast<std::size_t>(std::find(name.begin(), name.end(), '\0') - name.begin())};
}

void ShowTitleBox() {
  TextAt(CP437("┌───────────────────────────────────────┐"), 1, 8, ctes::LightRed);
  TextAt(CP437("│        TOP 10 ZURPILONEROS            │"), 2, 8, ctes::LightRed);
  TextAt(CP437("└───────────────────────────────────────┘"), 3, 8, ctes::LightRed);
}

void ShowRecordRow(records::RecordTable& table, std::uint16_t position) {
  Name name{};
  bool found = false;
  std::uint16_t score = 0;
  records::GetRecord(position, table, name, found, score);
  const auto row = static_cast<std::uint16_t>(FirstRecordRow + position - 1);
  NumberAt(score, row, ScoreColumn, ctes::White);
  TextAt(NameText(name), row, NameColumn, ctes::White);
}

void MeasureSpeed(std::uint16_t& delay) {
  platform::ConsoleWrite(CP437(" Comprobando la velocidad de tu equipo,     "));
  platform::ConsoleNewLine();
  platform::ConsoleWrite(CP437(" esta operación puede tardar unos segundos. "));
  platform::ConsoleNewLine();
  delay = retardo::CalibrateDelay(ReferenceDelay);
  platform::ConsoleWrite(CP437(" Comprobación Finalizada."));
  platform::ConsoleNewLine();
}

// The number is typed blind: its echo goes to the console, which graphics mode hides.
void AskForDelay(std::uint16_t& delay) {
  platform::ClearScreen();
  TextAt(CP437(" El retardo actual es de "), 10, 15, ctes::LightGrey);
  NumberAt(delay, 10, 41, ctes::LightGrey);
  TextAt(CP437("milisegundos.\r\n"), 10, 45, ctes::LightGrey);
  TextAt(CP437(" Introduce el nuevo retardo (> "), 12, 10, ctes::LightGrey);
  NumberAt(ReferenceDelay, 12, 41, ctes::LightGrey);
  TextAt(CP437(") : "), 12, 46, ctes::LightGrey);
  delay = platform::ReadNumber();            // any value is taken, below 275 too
  NumberAt(delay, 12, 55, ctes::LightGrey);  // the screen's last number: the delay just read
}

}  // namespace

void ShowRecords(records::RecordTable table) {
  platform::ClearScreen();
  ShowTitleBox();
  for (std::uint16_t position = 1; position <= records::Places; ++position) {
    ShowRecordRow(table, position);
  }
  TextAt(CP437(" Pulsa una tecla para continuar. "), 20, 8, ctes::White);
  WaitKey();
}

void EnterName(records::RecordTable& table, std::uint16_t score) {
  bool qualifies = false;
  records::ScoreQualifies(score, table, qualifies, Ok);
  if (!qualifies) {
    ReleaseScore();
    return;
  }
  platform::ClearScreen();
  TextAt(CP437(" Introduce tu nombre jefe : "), 15, 10, ctes::White);
  Name name{};
  platform::ReadLine(name);  // typed blind, as ever: the echo goes to the hidden console
  ReleaseScore();
  records::AddRecord(score, NameText(name), table, Ok);
  // Saved at once, not only at the end: a run that is lost later keeps the score.
  records::SaveRecords(RecordsFile, table, Ok);
  ShowRecords(table);
}

void HoldScore(std::uint16_t score) {
  Held = {.held = true, .score = score};
}

void ReleaseScore() {
  Held = HeldScore{};
}

void EnterHeldScore(records::RecordTable& table) {
  const HeldScore held = std::exchange(Held, HeldScore{});
  if (!held.held) return;
  bool qualifies = false;
  records::ScoreQualifies(held.score, table, qualifies, Ok);
  if (!qualifies) return;
  Name name{};
  platform::TypedSoFar(name);
  records::AddRecord(held.score, NameText(name), table, Ok);
}

void DelayScreen(std::uint16_t& delay, bool settings) {
  if (settings) {
    AskForDelay(delay);
  } else {
    MeasureSpeed(delay);
  }
}

}  // namespace juego
