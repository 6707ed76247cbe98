#!/bin/sh
# renderer_e2e.sh -- the real window (Xvfb, xev) made once for the renderer it gets: the
# accelerated one asked for on a GL that draws on the CPU says so on stderr, once, and the
# window is neither made nor mapped again on the way to the title
# usage: renderer_e2e.sh GAME_DIR
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools xev
game_dir=$1
for node in /dev/dri/renderD*; do
  if [ -e "$node" ]; then
    echo "SKIPPED: a GPU's render node is here; the accelerated renderer may well pay"
    exit 77
  fi
done

make_work_folder "$game_dir" "" game
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config"
start_xvfb

# The game started with the options $3..., up to its title; its stderr must match the pattern
# $1 in as many lines as $2 says, and its window (640 x 480 on this screen; SDL's own windows
# for looking at GL are smaller) must be made once and mapped once.
check() {
  pattern=$1
  lines=$2
  shift 2
  xev -root -event substructure >"$work/xev" 2>&1 &
  x_clients=$!
  sleep 0.5  # xev listening: a map it missed would fail the count below
  (cd "$work/game" && exec timeout 60 "$game_dir/juego" "$@") >/dev/null 2>"$work/stderr" &
  game=$!
  game_window
  keys x  # the story: the title was drawn
  sleep 1
  maps=$(grep -c '^MapNotify' "$work/xev" || true)
  made=$(grep -A1 '^CreateNotify' "$work/xev" | grep -c 'width 640, height 480' || true)
  kill "$game" "$x_clients"
  wait_game_end "$game"
  game=
  x_clients=
  said=$(grep -c -- "$pattern" "$work/stderr" || true)
  [ "$said" -eq "$lines" ] || fail "$*: stderr has $said lines of '$pattern': $(cat "$work/stderr")"
  [ "$maps" -eq 1 ] || fail "$*: the window was mapped $maps times"
  [ "$made" -eq 1 ] || fail "$*: the window was made $made times"
}

check 'juego: --renderer accelerated: OpenGL here is .*, which draws on the CPU' 1 --renderer accelerated
check 'draws on the CPU' 0 --renderer auto
check 'draws on the CPU' 0 --renderer software
echo "renderer: the accelerated renderer on a CPU's GL says so once; each window is made once"
