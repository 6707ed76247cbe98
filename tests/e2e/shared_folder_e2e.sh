#!/bin/sh
# shared_folder_e2e.sh -- two real games in one folder, as a launcher started twice makes them
# (Xvfb, xdotool): both reach the menu, then each player smashes an enemy and enters a name, and
# the game that started first is left last. records.txt holds each name as soon as it is entered,
# and both names at the end.
# usage: shared_folder_e2e.sh GAME_DIR PICTURE ENEMY_SQUARES
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
picture=$2
enemy_squares=$3

make_work_folder "$game_dir" "$picture" shared
export SDL_AUDIODRIVER=dummy
records=$work/shared/records.txt
cr=$(printf '\r')

# Game $1 on a server of its own, at its menu. Each game's server, process and window are kept
# under its name, for as_game; both are ended with the session.
start_game() {
  start_xvfb
  (cd "$work/shared" && exec timeout 150 "$game_dir/juego") >"$work/output-$1" 2>&1 &
  game=$!
  game_window
  eval "display_$1=\$DISPLAY xvfb_$1=\$xvfb_pid game_$1=\$game window_$1=\$window"
  x_clients="${x_clients:-} $game $xvfb_pid"
  keys space space
  wait_for_screen "$work/menu.png"
}

# The keys, the pointer and the screenshots go to game $1 from now on.
as_game() {
  eval "DISPLAY=\$display_$1 xvfb_pid=\$xvfb_$1 game=\$game_$1 window=\$window_$1"
}

# A game of game $1 that smashes an enemy, with the name $1 entered: back at its menu.
play_and_enter_a_name() {
  as_game "$1"
  keys j
  sleep 1
  smashed_squares=
  smash_an_enemy absolute
  keys Escape
  xdotool type --delay 60 "$1"
  keys Return
  # Written when the name went in, while the game still shows the table.
  keep_trying 50 0.1 "records.txt has no line for $1 while its table is shown" \
    grep -q "^[1-9][0-9]* $1$cr\$" "$records"
  keys x
  wait_for_screen "$work/menu.png"
}

# Escape in the menu of game $1, which must end with status 0.
leave_game() {
  as_game "$1"
  keys Escape
  wait_game_ends_by_itself "Escape in its menu"
  [ "$exit_status" -eq 0 ] || { cat "$work/output-$1"; fail "game $1 ended with status $exit_status"; }
}

start_game Ana
start_game Bo
play_and_enter_a_name Ana
play_and_enter_a_name Bo
leave_game Bo
leave_game Ana
for name in Ana Bo; do
  grep -q "^[1-9][0-9]* $name$cr\$" "$records" ||
    fail "records.txt lost $name's score: $(tr -d '\r' <"$records" | head -n 3 | tr '\n' '|')"
done
[ "$(wc -l <"$records")" -eq 10 ] || fail "records.txt has $(wc -l <"$records") lines, not 10"
echo "two games in one folder: both names kept, $(head -n 2 "$records" | tr -d '\r' | tr '\n' ' ')"
