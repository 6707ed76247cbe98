# x_session.sh -- for the tests that drive the real window: an Xvfb server and xdotool
# (sourced; POSIX sh)

# Exits with CTest's skip status when a tool is missing.
need_x_tools() {
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/deps installs it)"
      exit 77
    fi
  done
}

# A server of its own on a display number it picks itself, so tests can run side by side.
# Sets DISPLAY and xvfb_pid.
start_xvfb() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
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

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The game's window once it is shown, into window, focused for the keys that follow.
game_window() {
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zurpiloneros$' | head -n 1)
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
