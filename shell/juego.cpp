// juego.cpp -- the main procedure: start-up, the main menu, shutdown and quitting from the window
#include "decorations/adornos.h"
#include "enemies/sprites.h"
#include "platform/cp437.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "shell/shell.h"

namespace juego {

bool Ok = false;

namespace {

pantalla::Board GameBoard = nullptr;
EnemyArray Enemies{};
records::RecordTable HighScores = nullptr;
char MenuKey = '\0';
bool MousePresent = false;
std::uint16_t GameDelay = 0;

// The module's own initialisation: the state of a program that has not run yet.
void Init() {
  GameBoard = nullptr;
  Enemies.fill(nullptr);
  HighScores = nullptr;
  MenuKey = '\0';
  Ok = false;
  MousePresent = false;
  GameDelay = 0;
  ReleaseScore();
}

void ReportNoMemory() {
  platform::ConsoleWrite(CP437(" No se pudo crear la estructura. Sin Memoria."));
  platform::ConsoleNewLine();
}

void DestroyEnemies(EnemyArray& enemies, bool& status) {
  for (enemigo::Enemy& enemy : enemies) enemigo::DestroyEnemy(enemy, status);
}

// status true when all three exist. A failure gives back the board (and the enemies after a
// table failure), with a status of their own so that the failure is still reported.
void CreateStructures(pantalla::Board& board, EnemyArray& enemies, records::RecordTable& table,
                      bool& status) {
  bool released = false;
  pantalla::CreateBoard(board, status);
  if (!status) {
    ReportNoMemory();
    return;
  }
  for (enemigo::Enemy& enemy : enemies) enemigo::CreateEnemy(enemy, status);
  if (!status) {
    ReportNoMemory();
    pantalla::FreeBoard(board, released);
    return;
  }
  records::CreateRecordTable(table, status);
  if (!status) {
    ReportNoMemory();
    pantalla::FreeBoard(board, released);
    DestroyEnemies(enemies, released);
  }
}

void DestroyStructures(EnemyArray& enemies, pantalla::Board& board, records::RecordTable& table,
                       bool& status) {
  pantalla::FreeBoard(board, status);
  DestroyEnemies(enemies, status);
  records::DestroyRecordTable(table, status);
}

bool CheckMouse() {
  const bool present = platform::MouseReset();
  if (!present) {
    platform::ConsoleWrite(CP437(" No se ha encontrado ningun driver para el ratón, "));
    platform::ConsoleWrite(CP437(" instale uno y vuelva a intentarlo."));
    platform::ConsoleNewLine();
  }
  return present;
}

void ConfineMouse() {
  platform::ShowMouse(true);
  platform::SetMouseLimits(ctes::BoardX, BoardRight, ctes::BoardY, BoardBottom);
}

void PressAnyKey() {
  platform::ConsoleWrite(CP437("             Pulse una tecla para continuar."));
  WaitKey();
}

void ShowIntro() {
  if (!adornos::ShowPicture("portada.rle")) return;
  WaitKey();
  adornos::ShowPicture("historia.rle");
  if (adornos::PlayTune("barbq.mus", 0)) {
    platform::ReadKey();
    platform::DiscardInputLine();
  }
}

bool IsMenuKey(char c) {
  return c == ctes::Escape || c == 'J' || c == 'A' || c == 'R' || c == 'O' || c == 'V';
}

char MainMenu() {
  if (!adornos::ShowPicture("menu.rle")) return 'J';
  for (;;) {  // polls without pause: the platform's KeyPressed does not spin
    char c = PollKey();
    if (c == 'O') c = cp437::UpperCase(platform::ReadKey());  // the key after 'O' takes its place
    if (IsMenuKey(c)) {
      platform::DiscardInputLine();
      return c;
    }
  }
}

void ActOnMenuKey(char key) {
  switch (key) {
    case 'O':
      pantalla::AskPreference();
      adornos::PlayTune("starwars.mus", 0);
      [[fallthrough]];
    case 'J':
      PlayGame(GameBoard, Enemies, HighScores, GameDelay);
      break;
    case 'R':
      ShowRecords(HighScores);
      break;
    case 'V':
      DelayScreen(GameDelay, true);
      break;
    default:  // 'A' shows the menu again; Escape leaves the loop
      break;
  }
}

void Shutdown() {
  platform::SetQuitHandler(nullptr);  // a quit from now on must not save a table already freed
  records::SaveRecords(RecordsFile, HighScores, Ok);
  DestroyStructures(Enemies, GameBoard, HighScores, Ok);
  Ok = platform::SetVideoMode(platform::kStartupMode);
}

// Closing the window ends the run as Escape in the menu does, so no high score is lost:
// not even the one of a game that has just ended.
void QuitFromWindow() {
  EnterHeldScore(HighScores);
  Shutdown();
  platform::ExitProgram(0);
}

// A failed start-up ends with a non-zero status, so that a script can tell; also when the
// window is closed (Ctrl+C, a signal) during the speed measurement or at the prompt.
constexpr int FailedStart = 1;

void ExitFailedStart() {
  platform::ExitProgram(FailedStart);
}

void MenuLoop() {
  do {
    MenuKey = MainMenu();
    platform::ClearScreen();
    ActOnMenuKey(MenuKey);
  } while (MenuKey != ctes::Escape);
}

int MainProcedure() {
  CreateStructures(GameBoard, Enemies, HighScores, Ok);
  MousePresent = CheckMouse();
  const bool failed = !Ok || !MousePresent;
  if (failed) platform::SetQuitHandler(ExitFailedStart);  // a quit in the measurement, too
  DelayScreen(GameDelay, false);
  if (failed || !platform::SetVideoMode(platform::kGraphicsMode)) {
    platform::SetQuitHandler(ExitFailedStart);
    PressAnyKey();
    return FailedStart;
  }
  ConfineMouse();
  records::LoadRecords(RecordsFile, HighScores, Ok);
  platform::SetQuitHandler(QuitFromWindow);  // only now: a save before the load would lose the file
  HideMouseOverBoard();
  ShowIntro();
  MenuLoop();
  Shutdown();
  return 0;
}

}  // namespace
}  // namespace juego

// Initialises every module in import order, then runs the main procedure: 0 after Escape in
// the menu, 1 when the start-up failed.
int platform::Game() {
  // ctes, retardo, records, musica, fichgraf and adornos have nothing to initialise.
  pantalla::Init();
  enemigo::Init();
  juego::Init();
  return juego::MainProcedure();
}

std::span<const std::uint16_t, 24 * 24> platform::GameIcon() {
  return enemigo::EnemySprite;
}
