#!/usr/bin/env bash
# play_e2e.sh -- the real game binary in a virtual X display, driven by xdotool: a short
# session ended from the menu, then a session ended by SIGTERM; records.txt after each.
# Usage: play_e2e.sh GAME_DIR (the folder with juego and its data files)
set -uo pipefail

game_dir=${1:?usage: play_e2e.sh GAME_DIR}
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
if [ ! -x "$game_dir/juego" ]; then
  echo "FAILED: no game binary in $game_dir"
  exit 1
fi

work=$(mktemp -d)
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

cp -r "$game_dir"/. "$work"/
start_xvfb
export SDL_AUDIODRIVER=dummy

# Starts the game in the copy and gives its window the keyboard.
start_game() {
  (cd "$work" && exec ./juego) >"$work/game.log" 2>&1 &
  game=$!
  window=$(timeout 20 xdotool search --sync --name '^Zurpiloneros$' | head -n 1)
  [ -n "$window" ] || fail "the game window did not appear"
  xdotool windowfocus --sync "$window" || fail "the window took no focus"
}

press() {
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

# Waits up to $1 seconds for the game to end; its exit status in $status.
wait_for_end() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "the game still runs after $1 s"
  wait "$game"
  status=$?
  game=
}

placeholders() {
  for _ in $(seq 10); do printf '0 Aqu\xa1 podr\xa1as estar t\xa3.\r\n'; done
}

check_records() {
  [ -f "$work/records.txt" ] || fail "$1: no records.txt"
  placeholders | cmp -s - "$work/records.txt" ||
    fail "$1: records.txt is not the ten placeholder lines ($(wc -c <"$work/records.txt") bytes)"
}

# Title and story passed, the table and back, a game ended at once, Escape in the menu. The
# keys wait in the game's queue while the story's tune plays.
start_game
press x x r x j Escape Escape
wait_for_end 60
[ "$status" -eq 0 ] || fail "the game ended with status $status"
check_records "ended from the menu"

# Closed by SIGTERM while the menu is up: the table is saved all the same.
rm -f "$work/records.txt"
start_game
press x x
sleep 15  # the story's tune plays out, then the menu comes up
kill -TERM "$game"
wait_for_end 10
[ "$status" -eq 0 ] || fail "after SIGTERM the game ended with status $status"
check_records "ended by SIGTERM"

echo "e2e_play: both sessions ended with status 0 and left the ten placeholder lines"
