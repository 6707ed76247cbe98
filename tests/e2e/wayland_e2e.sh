#!/bin/sh
# wayland_e2e.sh -- the game on Wayland: weston runs as a compositor in an X window under Xvfb,
# and xdotool's pointer and keys on that window reach the game as a Wayland client's. Its window
# opens with the software renderer (no GPU here), enemies found on screenshots are smashed by
# aiming at their squares, a move off the board is held on its edge, and the game scores.
# usage: wayland_e2e.sh GAME_DIR PICTURE ENEMY_SQUARES
set -eu
# shellcheck source-path=SCRIPTDIR source=../install/x_session.sh
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools weston xwininfo
game_dir=$1
picture=$2
enemy_squares=$3

make_work_folder "$game_dir" "$picture" game
compositor=
cleanup() {
  [ -z "${game:-}" ] || kill "$game" 2>/dev/null || true
  [ -z "$compositor" ] || kill "$compositor" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# What the game said goes with every failure: a window it could not open is told there.
fail() {
  echo "FAILED: $*" >&2
  [ ! -s "$work/output" ] || sed 's/^/  game: /' "$work/output" >&2
  exit 1
}

# The journal is written through a buffer: its lines show up a few kilobytes at a time.
journal=$work/journal.txt
moves() {
  sed -n 's/^move //p' "$journal" 2>/dev/null || true
}

start_xvfb 1280x1024
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No panel: its launchers would take stray clicks, and it would cover the top of the output.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$work/weston.ini"
weston --config="$work/weston.ini" --backend=x11-backend.so --socket=wl-test \
  --width=1200 --height=900 --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
# Its X window has a class, but no name xdotool reads.
window=$(timeout 30 xdotool search --sync --onlyvisible --class '^Weston Compositor$' | head -n 1)
[ -n "$window" ] || { cat "$work/weston.log"; fail "weston's window did not come up"; }
keep_trying 100 0.1 "weston opened no socket" test -S "$XDG_RUNTIME_DIR/wl-test"
xdotool windowfocus --sync "$window"

(cd "$work/game" && WAYLAND_DISPLAY=wl-test SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy DISPLAY='' \
  ZURPILONEROS_RECORD=$journal exec timeout 240 "$game_dir/juego" --window --scale 1 \
  >"$work/output" 2>&1) &
game=$!
# The pointer leaves weston's window and comes back, so that weston follows it from here on.
xdotool mousemove 1270 1010 sleep 0.3 mousemove --window "$window" 600 450
# Keys before the game's surface is up and has weston's keyboard are lost: a first screenshot
# tells it is.
f12_wrote_a_shot() {
  xdotool key F12
  sleep 0.1
  [ "$(shot_count)" -gt 0 ]
}
keep_trying 60 0.4 "no screenshot: the game's window did not come up" f12_wrote_a_shot
keys space space
wait_for_screen "$work/menu.png"
! grep -q 'No hay pantalla gráfica' "$work/output" || { cat "$work/output"; fail "no window opened"; }

# Where weston put the game's surface: in the menu the pointer is free, so two moves to points of
# weston's window, read back in the picture's pixels, tell the offset. Weston places a window
# anywhere on its output, but always over these points of a 1200 x 900 one.
xdotool mousemove --window "$window" 580 440 sleep 0.3 mousemove --window "$window" 620 460
tries=0
until [ "$(moves | tail -n 2 | awk 'NR == 1 { x = $1; y = $2 } NR == 2 { print $1 - x, $2 - y }')" = "40 20" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 60 ] || fail "the journal never had the two moves in the menu (last: $(moves | tail -n 2 | tr '\n' ' '))"
  sleep 0.5
done
surface_x=$((620 - $(moves | tail -n 1 | cut -d ' ' -f 1)))
surface_y=$((460 - $(moves | tail -n 1 | cut -d ' ' -f 2)))

# The helpers aim by picture_place; here the picture is the surface, at scale 1 where weston put it.
picture_place() {
  scale=1
  picture_x=$surface_x
  picture_y=$surface_y
}

keys j
sleep 1
smash_an_enemy absolute
smash_an_enemy absolute

# Far off the board, at weston's corners: the game's pointer stops on the board's.
xdotool mousemove --window "$window" 0 0
sleep 0.5
xdotool mousemove --window "$window" 1199 899
sleep 0.5
finish_the_game "$work/menu.png" "$game" "$work/output"
far=$(moves | tail -n 2 | tr '\n' ' ')
[ "$far" = "164 84 476 396 " ] || fail "moves off the board read as $far, not on its corners"
echo "e2e_wayland: surface at $surface_x,$surface_y; enemies smashed on squares${smashed_squares% } in $presses presses, score $score"
