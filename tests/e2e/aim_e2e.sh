#!/bin/sh
# aim_e2e.sh -- a game in the real window at twice the picture's size, letter-boxed in a window
# larger than that (Xvfb, xdotool): enemies seen on screenshots are smashed by pressing on their
# squares, reached by absolute moves and by relative ones, and the game scores them
# usage: aim_e2e.sh GAME_DIR PICTURE ENEMY_SQUARES
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
picture=$2
enemy_squares=$3

make_work_folder "$game_dir" "$picture" game

start_xvfb 1600x1200
(cd "$work/game" && SDL_AUDIODRIVER=dummy exec timeout 240 "$game_dir/juego" --scale 2 \
  >"$work/output" 2>&1) &
game=$!
game_window
# Bars on every side: the picture is 1280 x 960, 60 points in from the left and 40 from the top,
# each more than half a square at this scale.
xdotool windowsize --sync "$window" 1400 1040
size=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
[ "$size" = "WIDTH=1400 HEIGHT=1040 " ] || fail "the window is $size, not 1400 x 1040"
start_a_game "$work/menu.png"
smash_an_enemy absolute
smash_an_enemy absolute
smash_an_enemy relative
finish_the_game "$work/menu.png" "$game" "$work/output"
echo "aimed at scale 2: enemies smashed on squares${smashed_squares% } in $presses presses, score $score"
