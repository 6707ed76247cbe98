#!/bin/sh
# tools_test.sh -- the replay and picture tools as a player runs them: --help and wrong
# arguments, a journal that is no file, and a player's records.txt that a replay must not
# replace
# usage: tools_test.sh REPLAY PICTURE
set -eu
replay=$1
picture=$2
. "$(dirname "$0")/../install/x_session.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect_usage STATUS COMMAND...: the exit status, and where the usage went
# (stdout for --help, stderr for a mistake; the other one stays empty).
expect_usage() {
  want=$1
  shift
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$*: exit status $status, not $want"
  if [ "$want" -eq 0 ]; then usage=$work/out quiet=$work/err; else usage=$work/err quiet=$work/out; fi
  grep -q '^usage: ' "$usage" || fail "$*: no usage in $(basename "$usage")"
  [ ! -s "$quiet" ] || fail "$*: wrote to $(basename "$quiet"): $(cat "$quiet")"
}

check_usage() {
  for tool in "$replay" "$picture"; do
    expect_usage 0 "$tool" --help
    expect_usage 2 "$tool"
    expect_usage 2 "$tool" --frobnicate
  done
  expect_usage 2 "$replay" --data
  expect_usage 2 "$replay" a.journal b.png c.png
  expect_usage 2 "$picture" png2rle a.png
  expect_usage 2 "$picture" png2gif a.png b.gif
}

# A journal whose game finds "recorded scores" in records.txt and that ends there: the
# replay puts that records.txt back, then stops at the first call (exit status 1).
cat >"$work/game.journal" <<EOF
zurpiloneros-journal 1
time-of-day 36000000000
records 1 $(printf 'recorded scores\n' | od -An -tx1 | tr -d ' \n')
EOF

run_replay() {
  status=0
  (cd "$work/here" && "$replay" "$@" "$work/game.journal") >"$work/out" 2>"$work/err" || status=$?
}

# The player's scores, as a file or a link to one elsewhere: refused, nothing touched.
check_players_records_kept() {
  echo "my scores" >"$work/synced-records.txt"
  for form in file link; do
    rm -rf "$work/here"
    mkdir "$work/here"
    if [ "$form" = file ]; then
      echo "my scores" >"$work/here/records.txt"
    else
      ln -s "$work/synced-records.txt" "$work/here/records.txt"
    fi
    run_replay
    [ "$status" -eq 2 ] || fail "a player's records.txt ($form): exit status $status, not 2"
    { grep -q 'records.txt' "$work/err" && grep -q -- '--force' "$work/err"; } ||
      fail "a player's records.txt ($form): no clear message: $(cat "$work/err")"
    [ "$(cat "$work/here/records.txt")" = "my scores" ] || fail "a player's records.txt ($form) was replaced"
    [ "$(ls -A "$work/here")" = records.txt ] || fail "a refused replay ($form) left $(ls -A "$work/here")"
  done
  [ -L "$work/here/records.txt" ] || fail "the player's link became a file"
}

# --force replaces them; the records.txt a replay left is its own to replace next time,
# until the player's game writes it again.
check_force_and_own_records() {
  run_replay --force
  [ "$status" -eq 1 ] || fail "--force: exit status $status, not 1: $(cat "$work/err")"
  [ "$(cat "$work/here/records.txt")" = "recorded scores" ] || fail "--force did not replay records.txt"
  run_replay
  [ "$status" -eq 1 ] || fail "a replay's own records.txt: exit status $status, not 1: $(cat "$work/err")"
  echo "a new score" >>"$work/here/records.txt"
  run_replay
  [ "$status" -eq 2 ] || fail "records.txt changed after a replay: exit status $status, not 2"
}

# A journal that is a folder or a FIFO: a message and exit status 2, neither an abort nor a
# wait for a writer that never comes.
check_journal_that_is_no_file() {
  rm -rf "$work/here"
  mkdir "$work/here" "$work/here/folder.journal"
  mkfifo "$work/here/fifo.journal"
  for journal in folder.journal fifo.journal; do
    status=0
    (cd "$work/here" && timeout 60 "$replay" "$journal") >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "a journal that is $journal: exit status $status, not 2"
    grep -q "$journal" "$work/err" || fail "a journal that is $journal: no message"
  done
}

# Inputs of the picture tool that are no picture file of the game: a folder, a FIFO, a link
# to /dev/zero and a file longer than any the command reads. A message and exit status 1,
# neither an abort, nor a wait for a writer, nor memory without end; no output is written.
check_picture_input_that_is_no_file() {
  rm -rf "$work/in"
  mkdir "$work/in" "$work/in/folder"
  mkfifo "$work/in/fifo"
  ln -s /dev/zero "$work/in/zero"
  truncate -s $((64 * 1024 * 1024 + 1)) "$work/in/png2rle.long" "$work/in/png2raw.long"
  truncate -s $((640 * 480 + 1)) "$work/in/rle2png.long"
  truncate -s $((24 * 24 + 1)) "$work/in/raw2png.long"
  for command in png2rle rle2png png2raw raw2png; do
    for input in folder fifo zero "$command.long"; do
      case $input in *.long) why="larger than" ;; *) why="not a regular file" ;; esac
      status=0
      timeout 60 "$picture" "$command" "$work/in/$input" "$work/in/out" >"$work/out" 2>"$work/err" ||
        status=$?
      [ "$status" -eq 1 ] || fail "$command of $input: exit status $status, not 1: $(cat "$work/err")"
      grep -q "^zurpiloneros-picture: $work/in/$input: $why" "$work/err" ||
        fail "$command of $input: no clear message: $(cat "$work/err")"
      [ ! -e "$work/in/out" ] || fail "$command of $input: an output was written"
    done
  done
}

# Past a file-size limit a write fails and the tool says so by its status, never ends by
# the limit's signal.
check_file_size_limit() {
  for tool in "$replay" "$picture"; do
    status=0
    (ulimit -f 0 && exec "$tool" --help) >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "$tool --help past a file-size limit: exit status $status, not 1"
  done
}

check_usage
check_file_size_limit
check_journal_that_is_no_file
check_picture_input_that_is_no_file
check_players_records_kept
check_force_and_own_records
echo "tools: ok"
