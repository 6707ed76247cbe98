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

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
link_game_data "$game_dir" "$work/game"
"$picture" rle2png "$game_dir/menu.rle" "$work/menu.png"

start_xvfb
(cd "$work/game" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/capture.raw \
  exec timeout 240 "$game_dir/juego" >"$work/output" 2>&1) &
game=$!
game_window
start_a_game "$work/menu.png"
# Enemies aimed at and smashed: a game the hand never hits would test nothing.
for _ in 1 2 3; do smash_an_enemy absolute; done
end_the_game "$work/menu.png"
wait_game_end "$game"
[ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }

hits=$(head -n 1 "$work/game/records.txt" | cut -d ' ' -f 1)
[ "$hits" -gt 0 ] || fail "the game scored no hit (records.txt: $(head -n 1 "$work/game/records.txt"))"
"$hit_capture" "$work/capture.raw" >"$work/scan" || fail "hit_capture failed"
whole=$(awk '$1 == "hits_whole" { print $2 }' "$work/scan")
apart=$(awk '$1 == "hits_apart" { print $2 }' "$work/scan")
echo "hits: $hits in records.txt, $whole heard whole ($apart with silence between tones)" \
  "in $(wc -c <"$work/capture.raw") bytes of sound"
[ "$whole" -eq "$hits" ] || fail "$hits hits, but $whole heard whole"
