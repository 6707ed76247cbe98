// terminal.cpp -- the console on the terminal: stdout for output, stdin for keys
#include "platform/sdl/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/core.h"
#include "platform/cp437.h"
#include "platform/sdl/journal.h"

namespace platform::sdl::terminal {
namespace {

constexpr std::uint8_t kEnter = 13;

bool input_ended = false;
// Keys read from stdin that the keyboard has no room for yet: input from a pipe or a
// terminal line waits for the game, it is never lost.
std::string pending;
// A stdout that failed once (its reader gone, a full disk) is not written again.
bool mirror_off = false;

bool StdinReady(int timeout_ms) {
  pollfd stdin_poll{STDIN_FILENO, POLLIN, 0};
  return poll(&stdin_poll, 1, timeout_ms) > 0;
}

// As many pending keys as the keyboard takes; true when any went in.
bool PushPending() {
  std::size_t pushed = 0;
  for (; pushed < pending.size() && core::KeyboardHasRoom(); ++pushed) {
    const char c = pending[pushed];
    journal::PushKey(c == '\n' ? kEnter : static_cast<std::uint8_t>(c));
  }
  pending.erase(0, pushed);
  return pushed > 0;
}

}  // namespace

void Write(std::string_view text) {
  if (mirror_off) return;
  const std::string utf8 = cp437::ToUtf8(text);
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
  mirror_off = std::fflush(stdout) != 0 || !written;
}

bool ReadKeys(int timeout_ms, bool waiting_for_key) {
  if (!pending.empty()) return PushPending();
  if (!input_ended && StdinReady(timeout_ms)) {
    std::array<char, 256> bytes{};
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      // The terminal types UTF-8; the game reads CP437, and Enter as CR.
      pending = cp437::FromUtf8({bytes.data(), static_cast<std::size_t>(count)});
      return PushPending();
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    input_ended = true;
  }
  // Without more input a game waiting for a key would wait forever: it gets Enter.
  if (!input_ended || !waiting_for_key) return false;
  journal::PushKey(kEnter);
  return true;
}

}  // namespace platform::sdl::terminal
