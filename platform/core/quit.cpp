// quit.cpp -- ending the program, the game's quit handler, and resetting the whole core
#include <cstdio>
#include <string>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/system.h"

namespace platform {
namespace {

struct QuitState {
  void (*handler)() = nullptr;
  bool quitting = false;  // a handler is running: a second request changes nothing
  std::string fatal;      // the message a fatal error ends the run with, once the table is saved
};

QuitState quit;

[[noreturn]] void EndWithFatalError() {
  device::ShowFatalError(quit.fatal);
  core::ShowConsole();
  // No open file outlives the program, and no half-written temporary stays behind.
  core::ResetFiles();
  device::EndProgram(1);
}

}  // namespace

void SetQuitHandler(void (*handler)()) {
  quit.handler = handler;
}

[[noreturn]] void ExitProgram(int status) {
  if (!quit.fatal.empty()) EndWithFatalError();
  device::EndProgram(status);
}

namespace core {

void RequestQuit() {
  if (quit.quitting) return;
  if (quit.handler == nullptr) ExitProgram(0);
  quit.quitting = true;
  quit.handler();
  quit.quitting = false;
}

void FatalError(std::string_view utf8_message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(utf8_message.size()), utf8_message.data());
  ConsoleWrite(cp437::FromUtf8(utf8_message));
  ConsoleNewLine();
  // The table is saved before the message, which the player may never close: the quit handler
  // ends through ExitProgram, which shows it. A failure within that save ends here.
  if (quit.fatal.empty()) {
    quit.fatal = utf8_message;
    RequestQuit();
  }
  EndWithFatalError();
}

void ResetQuit() {
  quit = QuitState{};
}

void Reset() {
  ResetFiles();
  ResetScreen();
  ResetConsole();
  ResetEditor();
  ResetKeyboard();
  ResetMouse();
  ResetHeap();
  ResetChance();
  ResetTime();
  ResetQuit();
}

}  // namespace core
}  // namespace platform
