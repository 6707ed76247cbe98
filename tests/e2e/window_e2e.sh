#!/usr/bin/env bash
# window_e2e.sh -- the real window under a window manager in a virtual 1366 x 768 screen:
# its class, the pointer held during a game and free in the menu, full screen and back, toggled
# and started so, with the whole picture in it.
# Usage: window_e2e.sh GAME_DIR PICTURE WINDOW_SHOWS (the folder with juego and its data files)
set -uo pipefail

usage="usage: window_e2e.sh GAME_DIR PICTURE WINDOW_SHOWS"
game_dir=${1:?$usage}
picture=${2:?$usage}
window_shows=${3:?$usage}
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools xprop openbox xwd

work=$(mktemp -d)
wm=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  if [ -n "$game" ] && ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    echo "  the game had ended with status $?"
  fi
  [ -f "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
  exit 1
}

cp -r "$game_dir"/. "$work"/
start_xvfb 1366x768
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$work/config
openbox >"$work/wm.log" 2>&1 &
wm=$!
sleep 1

(cd "$work" && exec ./juego --window --scale 1) >"$work/game.log" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Zurpiloneros$' | head -n 1)
[ -n "$window" ] || fail "the game window did not appear"
xdotool windowfocus --sync "$window" || fail "the window took no focus"

# The desktop entry's StartupWMClass finds the window by this.
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "zurpiloneros", "zurpiloneros"' ] || fail "the window's class: $class"

# The window's icon is the desktop's, the enemy at 48 x 48 (set just after the window shows).
# xprop's whole answer is read: cut short, it would die of SIGPIPE and fail the pipe.
has_icon() {
  xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (48 x 48)' >/dev/null
}
for _ in $(seq 20); do
  has_icon && break
  sleep 0.5
done
has_icon || fail "the window has no icon of 48 x 48"

geometry() {
  xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '
}

# Where the pointer ends up when something asks for the screen's corner.
pointer_after_corner() {
  xdotool mousemove --sync 0 0 2>/dev/null || xdotool mousemove 0 0
  sleep 0.3
  xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' '
}

# Waits up to 30 s until the pointer is held in the window.
await_held() {
  for _ in $(seq 60); do
    held=$(pointer_after_corner)
    [ "$held" != "X=0 Y=0 " ] && return 0
    sleep 0.5
  done
  return 1
}

# Title and story passed: the menu comes up after the story's tune, with the pointer free.
xdotool key x
sleep 0.5
xdotool key x
sleep 15
[ "$(pointer_after_corner)" = "X=0 Y=0 " ] || fail "the pointer is held in the menu"

xdotool key j
await_held || fail "the pointer left the window during a game"
xdotool key Escape
await "X=0 Y=0 " pointer_after_corner || fail "the pointer stays held after the game"

# The window shows the whole picture of an F12 screenshot (30 s at most), smoothed into the
# largest 4:3 that fits.
shows_the_picture() {
  shots_dir=$work
  screenshot
  for _ in $(seq 60); do
    xwd -silent -id "$window" >"$work/window.xwd" &&
      "$window_shows" "$work/window.xwd" "$shot" >"$work/shows" && return 0
    sleep 0.5
  done
  fail "$1 shows $(cat "$work/shows")"
}

# Full screen covers the screen; back in a window it is where it was.
before=$(geometry)
xdotool key F11
await "X=0 Y=0 WIDTH=1366 HEIGHT=768 " geometry || fail "full screen is $(geometry)"
shows_the_picture "full screen"
full=$(geometry)
xdotool key F11
await "$before" geometry || fail "back from full screen the window is at $(geometry), not $before"
shows_the_picture "the window back from full screen"
after=$(geometry)

xdotool key Escape
for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Escape in the menu did not end the game"
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# Started in full screen: the whole screen and the whole picture (the title's) at once, and F11
# gives it a window of its size.
(cd "$work" && exec ./juego --fullscreen) >"$work/game.log" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Zurpiloneros$' | head -n 1)
[ -n "$window" ] || fail "the game window did not appear in full screen"
xdotool windowfocus --sync "$window" || fail "the full-screen window took no focus"
await "X=0 Y=0 WIDTH=1366 HEIGHT=768 " geometry || fail "started in full screen, it is $(geometry)"
"$picture" rle2png "$game_dir/portada.rle" "$work/portada.png"
wait_for_screen "$work/portada.png"
shows_the_picture "started in full screen"
xdotool key F11
await 640x480 window_size || fail "started in full screen, F11 gives $(geometry)"
shows_the_picture "the window after a start in full screen"
kill "$game"
wait "$game"
status=$?
game=
[ "$status" -eq 0 ] || fail "the game started in full screen ended with status $status"
echo "e2e_window: class zurpiloneros, pointer held only in a game ($held), full screen $full and back at $after"
