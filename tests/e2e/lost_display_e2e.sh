#!/bin/sh
# lost_display_e2e.sh -- the X server of the real window ends under the game (Xvfb, xdotool): in
# the menu, and at the name prompt after a game that scored; and another client destroys the
# window at the name prompt. Each time the game saves records.txt as a closed window does, the
# name typed so far in it, and ends by itself, status 0
# usage: lost_display_e2e.sh GAME_DIR PICTURE ENEMY_SQUARES DESTROY_WINDOW
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
picture=$2
enemy_squares=$3
destroy_window=$4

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

# The game must end by itself soon after $1, status 0.
ends_by_itself_after() {
  wait_game_ends_by_itself "$1"
  [ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }
}

lose_the_display() {
  stop_xvfb
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  ends_by_itself_after "its X server ended"
}

# Another client destroys the window; the server stays.
lose_the_window() {
  "$destroy_window" "$window" || fail "the window could not be destroyed"
  ends_by_itself_after "its window was destroyed"
  stop_xvfb
}

# In folder $1 (as link_game_data makes it), a game that scores, ended, and Xu typed at the name
# prompt; then $2 ends the window or its display, and records.txt must begin with Xu's score.
lose_it_at_the_prompt() {
  link_game_data "$game_dir" "$1"
  play_to_the_menu "$1"
  keys j
  sleep 1
  smash_an_enemy absolute
  keys Escape
  xdotool type --delay 60 Xu
  # The screenshot comes after the name's keys: the game has taken them once it is written.
  screenshot
  sleep 1
  "$2"
  best=$(head -n 1 "$1/records.txt") || fail "the game wrote no records.txt at the prompt ($2)"
  echo "$best" | grep -q '^[1-9][0-9]* Xu' || fail "records.txt begins with '$best', not the score and Xu ($2)"
}

play_to_the_menu "$work/menu"
lose_the_display
check_placeholder_records "$work/menu/records.txt"

lose_it_at_the_prompt "$work/prompt" lose_the_display
lose_it_at_the_prompt "$work/destroyed" lose_the_window
echo "lost display: the menu's table and the prompt's saved, when the server ended and when the window was destroyed; the game ended by itself"
