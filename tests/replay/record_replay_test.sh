#!/bin/sh
# record_replay_test.sh -- a game played in the real window (Xvfb, xdotool) with a journal,
# then played again from it on the simulator: the same records.txt and the same screenshots
# usage: record_replay_test.sh GAME_DIR REPLAY PICTURE
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
replay=$2
picture=$3

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
mkdir "$work/recorded" "$work/replayed"
for file in "$game_dir"/*.rle "$game_dir"/*.raw "$game_dir"/*.mus; do
  ln -s "$file" "$work/recorded/"
done
"$picture" rle2png "$game_dir/menu.rle" "$work/menu.png"

shot_count() {
  ls "$work/recorded" | grep -c '^zurpiloneros-.*\.png$' || true
}

# F12, and the name of the shot it wrote.
screenshot() {
  before=$(shot_count)
  keys F12
  tries=0
  while [ "$(shot_count)" -eq "$before" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "F12 wrote no screenshot"
    sleep 0.1
  done
  sleep 0.3  # written in one go, but let it finish
  shot=$work/recorded/$(printf 'zurpiloneros-%03d.png' "$((before + 1))")
}

# Screenshots until one shows that picture (a minute at most).
wait_for_screen() {
  tries=0
  while :; do
    screenshot
    cmp -s "$shot" "$1" && return
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || fail "the screen never became $1"
    sleep 1
  done
}

# Round the border of the board with the left button held, where the enemies come in.
drag_round_the_board() {
  xdotool mousemove --window "$window" 176 96 mousedown 1
  for x in $(seq 176 24 464); do xdotool mousemove --window "$window" "$x" 96 sleep 0.04; done
  for y in $(seq 96 24 384); do xdotool mousemove --window "$window" 464 "$y" sleep 0.04; done
  for x in $(seq 464 -24 176); do xdotool mousemove --window "$window" "$x" 384 sleep 0.04; done
  for y in $(seq 384 -24 96); do xdotool mousemove --window "$window" 176 "$y" sleep 0.04; done
  xdotool mouseup 1
}

start_xvfb
(cd "$work/recorded" && ZURPILONEROS_RECORD=$work/journal.txt SDL_AUDIODRIVER=dummy \
  exec timeout 240 "$game_dir/juego" >"$work/output" 2>&1) &
game=$!
game_window
keys space space  # the title, the story (read after its melody)
wait_for_screen "$work/menu.png"
keys j
sleep 1
drag_round_the_board
drag_round_the_board
screenshot  # the board in play
# The end of the game, a name if the score made the table, the key that leaves the table.
keys Escape
xdotool type --delay 60 Xu
keys Return x
wait_for_screen "$work/menu.png"
keys Escape
wait_game_end "$game"
[ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }

cd "$work/replayed"
"$replay" --data "$game_dir" "$work/journal.txt" last.png >"$work/replay-output" 2>&1 ||
  { cat "$work/replay-output"; fail "the replay did not go as recorded"; }
cat "$work/replay-output"
cmp "$work/recorded/records.txt" records.txt || fail "the replay left another records.txt"
for recorded in "$work/recorded"/zurpiloneros-*.png; do
  name=$(basename "$recorded")
  cmp "$recorded" "$name" || fail "the replay's $name differs from the recorded one"
done
[ "$(ls | grep -c '^zurpiloneros-.*\.png$')" -eq "$(shot_count)" ] || fail "the replay took other screenshots"
[ -f last.png ] || fail "the replay wrote no last screen"
echo "recorded and replayed: ok ($(shot_count) screenshots)"
