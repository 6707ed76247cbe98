#!/bin/sh
# scale_e2e.sh -- the real window's size (Xvfb, xdotool) on a 1920 x 1200 screen, where twice
# 640 x 480 is the most that fits with a title bar: a larger scale, from the command line or the
# settings file, is capped to it with one line on stderr
# usage: scale_e2e.sh GAME_DIR
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools
game_dir=$1

make_work_folder "$game_dir" "" game
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config"
settings=$XDG_CONFIG_HOME/zurpiloneros/zurpiloneros.conf
mkdir -p "$(dirname "$settings")"
start_xvfb 1920x1200

# The game started with the settings file $1 (empty: none) and the options after it; its window's
# size is WIDTHxHEIGHT $2, and its stderr the line $3 (empty: nothing).
check() {
  file=$1
  size=$2
  said=$3
  shift 3
  printf '%s\n' "$file" >"$settings"
  (cd "$work/game" && exec timeout 60 "$game_dir/juego" "$@") >/dev/null 2>"$work/stderr" &
  game=$!
  game_window
  shown=$(window_size)
  kill "$game"
  wait_game_end "$game"
  game=
  [ "$shown" = "$size" ] || fail "$* with '$file': the window is $shown, not $size"
  [ "$(cat "$work/stderr")" = "$said" ] ||
    fail "$* with '$file': stderr says '$(cat "$work/stderr")', not '$said'"
}

check '' 1280x960 ''
check '' 1280x960 '' --scale 2
check '' 640x480 '' --scale 1
check '' 1280x960 'juego: --scale 16 does not fit this screen; using 2' --scale 16
check '' 1280x960 'juego: --scale 3 does not fit this screen; using 2' --scale=3
check 'scale = 5' 1280x960 "juego: $settings:1: scale = 5 does not fit this screen; using 2"
check 'scale = 5' 640x480 '' --scale 1
check '# big
scale=16' 1280x960 "juego: $settings:2: scale = 16 does not fit this screen; using 2" --fullscreen --window
echo "scale: capped to 2 on a 1920 x 1200 screen, from the command line and from the settings file"
