#!/bin/sh
# hold_e2e.sh -- the pointer held on the board during a game, in the real window under a window
# manager: absolute moves (a tablet's, a touch screen's, a virtual machine's) and relative ones
# stop at the board's edges, in a window and in full screen, the game's pointer goes where the
# system's does, and a click off the window reaches no other program; in the menu it is free.
# usage: hold_e2e.sh GAME_DIR PICTURE
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools openbox xev xwininfo
game_dir=$1
picture=$2

make_work_folder "$game_dir" "$picture" game

start_xvfb 1366x768
openbox >"$work/wm.log" 2>&1 &
x_clients=$!
sleep 1
# Another program's window in the screen's top left corner, telling every click it gets.
xev -geometry 120x120+0+0 -event button >"$work/other.log" 2>&1 &
x_clients="$x_clients $!"
sleep 1

(cd "$work/game" && ZURPILONEROS_RECORD=$work/journal.txt SDL_AUDIODRIVER=dummy \
  exec timeout 240 "$game_dir/juego" --window --scale 1 >"$work/output" 2>&1) &
game=$!
game_window

# The pointer's place on the screen.
pointer() {
  xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' '
}

# Moves the pointer with xdotool's arguments, then says where it is.
moved() {
  xdotool "$@"
  sleep 0.3
  pointer
}

clicks_elsewhere() {
  grep -c '^ButtonPress' "$work/other.log" || true
}

# The point of the screen at (x, y) of the game window.
at() {
  printf 'X=%s Y=%s ' "$((origin_x + $1))" "$((origin_y + $2))"
}

origin_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')
origin_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')
keys space space
wait_for_screen "$work/menu.png"

# In the menu the pointer is free, and a click off the window is the other program's.
[ "$(moved mousemove 0 0)" = "X=0 Y=0 " ] || fail "the pointer is held in the menu"
xdotool mousemove 60 60 click 1
sleep 0.3
[ "$(clicks_elsewhere)" -eq 1 ] || fail "a click in the menu did not reach the other program"
xdotool windowfocus --sync "$window"  # the click gave the other window the focus

# In a game the board's corners stop every move: at scale 1 the board covers the window's points
# 164..476 and 84..396, as the picture's pixels.
keys j
await "$(at 164 84)" moved mousemove 0 0 || fail "an absolute move to the screen's corner is at $(pointer)"
[ "$(moved mousemove 2000 2000)" = "$(at 476 396)" ] || fail "past the board's far corner: $(pointer)"
[ "$(moved mousemove_relative -- -3000 -3000)" = "$(at 164 84)" ] ||
  fail "a long relative move up and left is at $(pointer)"
[ "$(moved mousemove_relative 3000 3000)" = "$(at 476 396)" ] ||
  fail "a long relative move down and right is at $(pointer)"
# Off the edge at once: the game's answer to the pointer on the edge must not pull it back.
[ "$(moved mousemove_relative -- -3000 -3000 mousemove_relative 24 48)" = "$(at 188 132)" ] ||
  fail "a move off the board's edge was undone: $(pointer)"
[ "$(moved mousemove --window "$window" 300 200)" = "$(at 300 200)" ] ||
  fail "an absolute move on the board is at $(pointer)"
xdotool mousemove 60 60 click 1
sleep 0.3
[ "$(clicks_elsewhere)" -eq 1 ] || fail "a click during a game reached the other program"
[ "$(pointer)" = "$(at 164 84)" ] || fail "after a move off the window the pointer is at $(pointer)"

# Full screen on 1366 x 768 smooths the picture up to 1024 x 768 at x 171: the board's pixels
# 164..476 and 84..396 are the screen's points 434..934 and 135..635.
keys F11
await "X=434 Y=135 " moved mousemove 0 0 || fail "in full screen the top left corner is at $(pointer)"
[ "$(moved mousemove 2000 2000)" = "X=934 Y=635 " ] ||
  fail "in full screen the far corner is at $(pointer)"
keys F11
await "$(at 164 84)" moved mousemove 0 0 || fail "back in a window the corner is at $(pointer)"

keys Escape
wait_for_screen "$work/menu.png"
await "X=0 Y=0 " moved mousemove 0 0 || fail "the pointer stays held after the game"
keys Escape
wait_game_end "$game"
[ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }
# The game's own pointer was where the system's stopped.
for point in '164 84' '476 396' '300 200'; do
  grep -q "^move $point\$" "$work/journal.txt" || fail "the game's pointer was never at $point"
done
echo "e2e_hold: held on the board in a window and in full screen, free in the menu"
