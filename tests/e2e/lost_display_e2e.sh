#!/bin/sh
# lost_display_e2e.sh -- the X server of the real window ends under the game (Xvfb, xdotool): in
# the menu, and at the name prompt after a game that scored. Each time the game saves records.txt
# as a closed window does, the name typed so far in it, and ends by itself, status 0
# usage: lost_display_e2e.sh GAME_DIR PICTURE ENEMY_SQUARES
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
picture=$2
enemy_squares=$3

make_work_folder "$game_dir" "$picture" menu
export SDL_AUDIODRIVER=dummy

# The game in folder $1 (as link_game_data makes it) on a server of its own, at its menu.
play_to_the_menu() {
  start_xvfb
  (cd "$1" && exec timeout 120 "$game_dir/juego") >"$work/output" 2>&1 &
  game=$!
  game_window
  keys space space
  wait_for_screen "$work/menu.png"
}

# The server ends, and the game must end by itself soon after, status 0.
lose_the_display() {
  stop_xvfb
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  wait_game_ends_by_itself "its X server ended"
  [ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }
}

play_to_the_menu "$work/menu"
lose_the_display
check_placeholder_records "$work/menu/records.txt"

link_game_data "$game_dir" "$work/prompt"
play_to_the_menu "$work/prompt"
keys j
sleep 1
smash_an_enemy absolute
keys Escape
xdotool type --delay 60 Xu
# The screenshot comes after the name's keys: the game has taken them once it is written.
screenshot
sleep 1
lose_the_display
best=$(head -n 1 "$work/prompt/records.txt") || fail "the game wrote no records.txt at the prompt"
echo "$best" | grep -q '^[1-9][0-9]* Xu' || fail "records.txt begins with '$best', not the score and Xu"
echo "lost display: the menu's table and the prompt's '$best' saved, the game ended by itself"
