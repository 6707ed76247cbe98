# x_session.sh -- for the tests that drive the real window: an Xvfb server and xdotool
# (sourced; POSIX sh)
# shellcheck shell=sh

# Exits with CTest's skip status when a tool is missing: Xvfb, xdotool and those named.
# shellcheck disable=SC2120  # the tools besides those two are optional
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
  keep_trying 100 0.1 "Xvfb did not start" test -s "$display_file"
  DISPLAY=:$(cat "$display_file")
  export DISPLAY
  rm -f "$display_file"
}

stop_xvfb() {
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
}

# A test's end: the game $game, if it still runs, asked to end and waited for before its display
# goes; then the other programs of the session ($x_clients: a window manager...), the server and
# the folder $work.
end_x_session() {
  if [ -n "${game:-}" ]; then
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  for client in ${x_clients:-}; do kill "$client" 2>/dev/null || true; done
  stop_xvfb
  rm -rf "$work"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Runs the command until it succeeds, $1 times at most and $2 seconds apart; then fails with $3.
keep_trying() {
  attempts=$1
  pause=$2
  failure=$3
  shift 3
  until "$@"; do
    attempts=$((attempts - 1))
    [ "$attempts" -gt 0 ] || fail "$failure"
    sleep "$pause"
  done
}

# Waits up to 30 s (a loaded machine) until the command prints the text; false if it never does.
await() {
  text=$1
  shift
  for _ in $(seq 60); do
    [ "$("$@")" = "$text" ] && return 0
    sleep 0.5
  done
  return 1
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

# Waits for the game $game to end by itself after $1 (10 s at most: a loaded machine); its exit
# status goes into exit_status. One that still runs (spinning, deaf to SIGTERM) is killed, and
# the test fails.
wait_game_ends_by_itself() {
  for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game" 2>/dev/null; then
    kill -KILL "$game"
    fail "the game still ran 10 s after $1"
  fi
  wait_game_end "$game"
  game=
}

# records.txt as the game writes it without a single score: ten placeholder lines.
check_placeholder_records() {
  file=$1
  [ -f "$file" ] || fail "$file was not written"
  [ "$(wc -c <"$file")" -eq 260 ] || fail "$file has $(wc -c <"$file") bytes, not 260"
  [ "$(wc -l <"$file")" -eq 10 ] || fail "$file has $(wc -l <"$file") lines, not 10"
}

# Screenshots of the game running in the folder $shots_dir, or in folder $1.
shot_count() {
  shots=0
  for file in "${1:-$shots_dir}"/zurpiloneros-*.png; do
    [ ! -e "$file" ] || shots=$((shots + 1))
  done
  echo "$shots"
}

# The PNG file $1 is there and whole: it ends with its IEND chunk.
png_whole() {
  [ -f "$1" ] && [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]
}

# F12, and the name of the shot it wrote, once it is whole.
screenshot() {
  shot=$shots_dir/$(printf 'zurpiloneros-%03d.png' "$(($(shot_count) + 1))")
  xdotool key F12
  keep_trying 250 0.02 "F12 wrote no screenshot $shot" png_whole "$shot"
}

# Screenshots until one shows that picture (a minute at most). Its count is its own: screenshot
# counts its tries too.
wait_for_screen() {
  looks=0
  while :; do
    screenshot
    cmp -s "$shot" "$1" && return
    looks=$((looks + 1))
    [ "$looks" -le 60 ] || fail "the screen never became $1"
    sleep 1
  done
}

# The window's size, as WIDTHxHEIGHT.
window_size() {
  xdotool getwindowgeometry --shell "$window" |
    awk -F= '$1 == "WIDTH" { width = $2 } $1 == "HEIGHT" { height = $2 } END { print width "x" height }'
}

# Where the window shows the picture: the largest whole multiple of 640 x 480 that fits, centred.
# Sets scale, and picture_x and picture_y, the window's point of the picture's top-left pixel.
picture_place() {
  geometry=$(window_size)
  width=${geometry%x*}
  height=${geometry#*x}
  scale=$((width / 640 < height / 480 ? width / 640 : height / 480))
  [ "$scale" -ge 1 ] || fail "the window is $width x $height, smaller than the picture"
  picture_x=$(((width - 640 * scale) / 2))
  picture_y=$(((height - 480 * scale) / 2))
}

# A screenshot, and the enemies on it in squares: enemy_squares' lines, "ROW COLUMN LOOK".
look_at_the_board() {
  screenshot
  squares=$("${enemy_squares:?the path of the enemy_squares tool}" "$shot") ||
    fail "enemy_squares could not read $shot"
}

# The enemy to aim at, as "ROW COLUMN": a busy one, which stays longest, else a walking one. None
# on the border, where a move that misses the square outwards is held on it all the same, and none
# on the squares in smashed_squares. Nothing when none is in sight.
enemy_to_aim_at() {
  echo "$squares" | awk -v done="${smashed_squares:-}" '
    NF != 3 || $3 == "smashed" || index(done, " " $1 "," $2 " ") { next }
    $1 == 1 || $1 == 13 || $2 == 1 || $2 == 13 { next }
    aim == "" || ($3 == "busy" && !busy) { aim = $1 " " $2; busy = $3 == "busy" }
    END { if (aim != "") print aim }'
}

# The pointer to where a press with moves $1 starts from. Relative moves start from the board's
# top-left corner, where a long move up and left stops the pointer. The game answers a pointer on
# the board's edge with a warp to where it is, which would undo a move sent before the game saw
# the first one; the screenshot taken next is written after that warp.
ready_to_move() {
  [ "$1" = absolute ] || xdotool mousemove_relative -- -2000 -2000
}

# The left button held on the middle of square (row $2, column $3) for less than a tick. $1 is
# how the pointer gets there: absolute, a move to the square's point in the window; relative, a
# move by the square's offset from where ready_to_move left the pointer.
press_on_the_square() {
  x=$((164 + ($3 - 1) * 24 + 12))
  y=$((84 + ($2 - 1) * 24 + 12))
  case $1 in
    absolute)
      xdotool mousemove --window "$window" $((picture_x + x * scale)) $((picture_y + y * scale)) ;;
    relative) xdotool mousemove_relative $(((x - 164) * scale)) $(((y - 84) * scale)) ;;
    *) fail "press_on_the_square: no way of moving called $1" ;;
  esac
  xdotool mousedown 1 sleep 0.3 mouseup 1
}

# An enemy seen on a screenshot, smashed by a press on its square with moves $1 (absolute or
# relative). An enemy may step away before the press, so it aims again, up to 25 times, until a
# screenshot shows the splash on the square aimed at. Each hit counts on a square of its own: that
# square goes into smashed_squares, and is never aimed at again; presses counts the presses.
smash_an_enemy() {
  picture_place
  ready_to_move "$1"
  look_at_the_board
  for _ in $(seq 25); do
    aim=$(enemy_to_aim_at)
    if [ -n "$aim" ]; then
      # shellcheck disable=SC2086  # the row and the column
      press_on_the_square "$1" $aim
      presses=$((${presses:-0} + 1))
      ready_to_move "$1"
    fi
    look_at_the_board
    if [ -n "$aim" ] && echo "$squares" | grep -qx "$aim smashed"; then
      smashed_squares="${smashed_squares:- }$(echo "$aim" | tr ' ' ,) "
      return
    fi
  done
  fail "no enemy smashed in 25 tries with $1 moves (squares smashed before:${smashed_squares:- none})"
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

# The game ended with end_the_game (menu picture $1) and waited for (process $2): it must exit
# with status 0 (else its output, file $3, is shown) and leave records.txt headed by its score,
# into score, which counts every enemy smash_an_enemy smashed.
finish_the_game() {
  end_the_game "$1"
  wait_game_end "$2"
  [ "$exit_status" -eq 0 ] || { cat "$3"; fail "the game ended with status $exit_status"; }
  [ -f "$shots_dir/records.txt" ] || fail "the game wrote no records.txt"
  best=$(head -n 1 "$shots_dir/records.txt")
  score=${best%% *}
  smashed=$(echo "${smashed_squares:-}" | wc -w)
  [ "$score" -ge "$smashed" ] || fail "$smashed enemies smashed, but records.txt begins with $best"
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

# A scratch folder, work, removed at the exit with the X session (end_x_session). In it: folder $3
# to run the game of folder $1 in (as link_game_data makes it), and, unless $2 is empty,
# menu.png, its menu drawn by the picture tool $2.
make_work_folder() {
  work=$(mktemp -d)
  game=
  trap end_x_session EXIT
  link_game_data "$1" "$work/$3"
  [ -z "$2" ] || "$2" rle2png "$1/menu.rle" "$work/menu.png"
}
