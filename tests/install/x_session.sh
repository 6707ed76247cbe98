# x_session.sh -- for the tests that drive the real window: an Xvfb server and xdotool
# (sourced; POSIX sh)

# Exits with CTest's skip status when a tool is missing: Xvfb, xdotool and those named.
need_x_tools() {
  for tool in Xvfb xdotool "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
  done
}

# A server of its own on a display number it picks itself, so tests can run side by side.
# Its screen is $1 (1024x768 when not given). Sets DISPLAY and xvfb_pid.
start_xvfb() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  tries=0
  until [ -s "$display_file" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "Xvfb did not start"
    sleep 0.1
  done
  DISPLAY=:$(cat "$display_file")
  export DISPLAY
  rm -f "$display_file"
}

stop_xvfb() {
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}

# A test's end: the game $game, if it still runs, asked to end and waited for before its display
# goes; then the server and the folder $work.
end_x_session() {
  if [ -n "${game:-}" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The game's window once it is shown, into window, focused for the keys that follow; its
# title matches $1 (the plain title when not given).
game_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "${1:-^Zurpiloneros\$}" | head -n 1)
  [ -n "$window" ] || fail "no game window came up"
  xdotool windowfocus --sync "$window"
}

keys() {
  xdotool key --delay 60 "$@"
}

# Waits for a game started as `timeout SECONDS ... &`; its exit status goes into exit_status.
wait_game_end() {
  exit_status=0
  wait "$1" || exit_status=$?
  [ "$exit_status" -ne 124 ] || fail "the game still ran when its time was up"
}

# records.txt as the game writes it without a single score: ten placeholder lines.
check_placeholder_records() {
  file=$1
  [ -f "$file" ] || fail "$file was not written"
  [ "$(wc -c <"$file")" -eq 260 ] || fail "$file has $(wc -c <"$file") bytes, not 260"
  [ "$(wc -l <"$file")" -eq 10 ] || fail "$file has $(wc -l <"$file") lines, not 10"
}

# Screenshots of the game running in the folder $shots_dir.
shot_count() {
  ls "$shots_dir" | grep -c '^zurpiloneros-.*\.png$' || true
}

# F12, and the name of the shot it wrote.
screenshot() {
  shots_before=$(shot_count)
  keys F12
  tries=0
  while [ "$(shot_count)" -eq "$shots_before" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "F12 wrote no screenshot"
    sleep 0.1
  done
  sleep 0.3  # written in one go, but let it finish
  shot=$shots_dir/$(printf 'zurpiloneros-%03d.png' "$((shots_before + 1))")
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

# The button pressed on the board's first square. The window holds the pointer during a game
# and takes the hand's motion: from the board's top left corner, where a long move up and left
# stops it, to the first square.
press_on_the_first_square() {
  xdotool mousemove_relative -- -2000 -2000 sleep 0.1 mousemove_relative 12 12 sleep 0.1 mousedown 1
}

# Round the border of the board with the left button held, where the enemies come in.
drag_round_the_board() {
  press_on_the_first_square
  for _ in $(seq 12); do xdotool mousemove_relative 24 0 sleep 0.04; done
  for _ in $(seq 12); do xdotool mousemove_relative 0 24 sleep 0.04; done
  for _ in $(seq 12); do xdotool mousemove_relative -- -24 0 sleep 0.04; done
  for _ in $(seq 12); do xdotool mousemove_relative 0 -24 sleep 0.04; done
  xdotool mouseup 1
}

# A drag over every square, row by row: the enemies that have left the border are hit too.
sweep_the_board() {
  press_on_the_first_square
  step=24
  for row in $(seq 13); do
    for _ in $(seq 12); do xdotool mousemove_relative -- "$step" 0 sleep 0.04; done
    step=$((-step))
    [ "$row" -eq 13 ] || xdotool mousemove_relative 0 24 sleep 0.04
  done
  xdotool mouseup 1
}

# Past the title and the story (read after its melody) to the menu, shown as picture $1, and
# into a game.
start_a_game() {
  keys space space
  wait_for_screen "$1"
  keys j
  sleep 1
}

# The end of the game, a name if the score made the table, the key that leaves the table, and
# Escape in the menu (picture $1).
end_the_game() {
  keys Escape
  xdotool type --delay 60 Xu
  keys Return x
  wait_for_screen "$1"
  keys Escape
}

# A folder $2 to run the game of folder $1 in, with links to its data files; its screenshots
# are the ones looked at.
link_game_data() {
  mkdir -p "$2"
  for file in "$1"/*.rle "$1"/*.raw "$1"/*.mus; do
    ln -s "$file" "$2/"
  done
  shots_dir=$2
}
