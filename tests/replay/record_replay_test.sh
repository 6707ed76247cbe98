#!/bin/sh
# record_replay_test.sh -- a game played in the real window (Xvfb, xdotool) with a journal, its
# enemies smashed by relative moves, then played again from it on the simulator: the same
# records.txt and the same screenshots
# usage: record_replay_test.sh GAME_DIR REPLAY PICTURE ENEMY_SQUARES
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1
replay=$2
picture=$3
enemy_squares=$4

make_work_folder "$game_dir" "$picture" recorded
mkdir "$work/replayed"

start_xvfb
(cd "$work/recorded" && ZURPILONEROS_RECORD=$work/journal.txt SDL_AUDIODRIVER=dummy \
  exec timeout 240 "$game_dir/juego" >"$work/output" 2>&1) &
game=$!
game_window
start_a_game "$work/menu.png"
smash_an_enemy relative
smash_an_enemy relative
finish_the_game "$work/menu.png" "$game" "$work/output"

cd "$work/replayed"
"$replay" --data "$game_dir" "$work/journal.txt" last.png >"$work/replay-output" 2>&1 ||
  { cat "$work/replay-output"; fail "the replay did not go as recorded"; }
cat "$work/replay-output"
cmp "$work/recorded/records.txt" records.txt || fail "the replay left another records.txt"
for recorded in "$work/recorded"/zurpiloneros-*.png; do
  name=$(basename "$recorded")
  cmp "$recorded" "$name" || fail "the replay's $name differs from the recorded one"
done
[ "$(shot_count .)" -eq "$(shot_count)" ] || fail "the replay took other screenshots"
[ -f last.png ] || fail "the replay wrote no last screen"
echo "recorded and replayed: ok ($(shot_count) screenshots)"
