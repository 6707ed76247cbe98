#!/bin/sh
# hit_sound_e2e.sh -- a game in the real window (Xvfb, xdotool) with SDL's disk audio driver: every
# hit of the game, as counted in records.txt, is heard whole in the captured sound
# usage: hit_sound_e2e.sh GAME_DIR HIT_CAPTURE PICTURE ENEMY_SQUARES
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
hit_capture=$2
picture=$3
enemy_squares=$4

make_work_folder "$game_dir" "$picture" game

start_xvfb
(cd "$work/game" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/capture.raw \
  exec timeout 240 "$game_dir/juego" >"$work/output" 2>&1) &
game=$!
game_window
start_a_game "$work/menu.png"
# Enemies aimed at and smashed: a game the hand never hits would test nothing.
for _ in 1 2 3; do smash_an_enemy absolute; done
finish_the_game "$work/menu.png" "$game" "$work/output"
"$hit_capture" "$work/capture.raw" >"$work/scan" || fail "hit_capture failed"
whole=$(awk '$1 == "hits_whole" { print $2 }' "$work/scan")
apart=$(awk '$1 == "hits_apart" { print $2 }' "$work/scan")
echo "hits: $score in records.txt, $whole heard whole ($apart with silence between tones)" \
  "in $(wc -c <"$work/capture.raw") bytes of sound"
[ "$whole" -eq "$score" ] || fail "$score hits, but $whole heard whole"
