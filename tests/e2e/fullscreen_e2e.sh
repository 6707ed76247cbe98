#!/bin/sh
# fullscreen_e2e.sh -- full screen on a bare X server, with no window manager to give the window
# the screen (Xvfb 1024 x 768, xdotool, xwd): started so, and toggled with F11 and Alt+Enter, the
# window covers the screen and shows the whole title picture; back in a window it is where it was
# usage: fullscreen_e2e.sh GAME_DIR PICTURE WINDOW_SHOWS
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools xwd
game_dir=$1
picture=$2
window_shows=$3

make_work_folder "$game_dir" "" game
"$picture" rle2png "$game_dir/portada.rle" "$work/portada.png"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config"
start_xvfb 1024x768

geometry() {
  xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '
}

# Waits (30 s at most: a loaded machine) until the window is at $1 and what it shows is the whole
# title picture; $2 says when, if it never is.
await_shown() {
  for _ in $(seq 60); do
    if [ "$(geometry)" = "$1" ] && xwd -silent -id "$window" >"$work/window.xwd" &&
      "$window_shows" "$work/window.xwd" "$work/portada.png" >"$work/shows"; then
      return
    fi
    sleep 0.5
  done
  fail "$2: the window is at $(geometry) (wanted $1) and shows $(cat "$work/shows" 2>/dev/null)"
}

screen='X=0 Y=0 WIDTH=1024 HEIGHT=768 '
(cd "$work/game" && exec timeout 120 "$game_dir/juego" --fullscreen) >"$work/output" 2>&1 &
game=$!
game_window
# The title waits for a key; the window's own keys are not one.
wait_for_screen "$work/portada.png"
await_shown "$screen" "started in full screen"
keys F11
await_shown 'X=192 Y=144 WIDTH=640 HEIGHT=480 ' "F11 from full screen"
# With nothing to manage it the window moves where it is told.
xdotool windowmove --sync "$window" 40 30
keys F11
await_shown "$screen" "F11 from a window"
keys alt+Return
await_shown 'X=40 Y=30 WIDTH=640 HEIGHT=480 ' "Alt+Enter from full screen"
kill "$game"
wait_game_end "$game"
game=
[ "$exit_status" -eq 0 ] || fail "the game ended with status $exit_status"
echo "fullscreen: the whole picture over the whole screen without a window manager, and back"
