#!/bin/sh
# fatal_message_e2e.sh -- a data file that cannot be read, in the real window (Xvfb, xwininfo): the
# error's message box comes up with the table saved already, and SIGTERM, SIGHUP or SIGINT while
# it is up ends the game by itself, status 1
# usage: fatal_message_e2e.sh GAME_DIR
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools xwininfo
game_dir=$1

make_work_folder "$game_dir" "" game
# The game's own memory: a regular file whose first bytes nobody can read (EIO).
rm "$work/game/portada.rle"
ln -s /proc/self/mem "$work/game/portada.rle"
export SDL_AUDIODRIVER=dummy
start_xvfb

# The message box: a window of the game's title, without the game window's class.
message_boxes() {
  xwininfo -root -tree | grep -c '"Zurpiloneros": ()' || true
}

for signal in TERM HUP INT; do
  rm -f "$work/game/records.txt"
  (cd "$work/game" && exec timeout 120 "$game_dir/juego") >"$work/output" 2>&1 &
  game=$!
  await 1 message_boxes || fail "no message box came up"
  check_placeholder_records "$work/game/records.txt"
  kill -"$signal" "$game"
  wait_game_ends_by_itself "SIG$signal under its message"
  [ "$exit_status" -eq 1 ] || { cat "$work/output"; fail "SIG$signal: status $exit_status, not 1"; }
done
echo "fatal message: the table saved before it, and SIGTERM, SIGHUP and SIGINT ended the game"
