#!/bin/sh
# title_e2e.sh -- the real window's title (Xvfb, xdotool, xprop) in the idle menu: a
# screenshot's message goes after its two seconds with nothing else happening, and while the
# sound is off the title says so, from the start (--mute or mute = yes) until F9
# usage: title_e2e.sh GAME_DIR PICTURE
set -eu
. "$(dirname "$0")/../install/x_session.sh"
need_x_tools xprop
game_dir=$1
picture=$2

make_work_folder "$game_dir" "$picture" game
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config"
start_xvfb

muted='Zurpiloneros - sin sonido'

play() {
  (cd "$work/game" && exec timeout 120 "$game_dir/juego" "$@") >"$work/output" 2>&1 &
  game=$!
  game_window '^Zurpiloneros'
}

title() {
  xdotool getwindowname "$window"
}

# The titles the window has had since the spy started, one a line.
titles() {
  sed -n 's/^WM_NAME(STRING) = "\(.*\)"$/\1/p' "$work/titles"
}

# Waits (30 s at most: a loaded machine) until the last title is $1.
await_title() {
  for _ in $(seq 60); do
    [ "$(titles | tail -n 1)" = "$1" ] && return
    sleep 0.5
  done
  fail "the title stays '$(titles | tail -n 1)', not '$1'"
}

# The settings file's mute = yes: the window's first title says the sound is off.
mkdir -p "$work/config/zurpiloneros"
echo 'mute = yes' >"$work/config/zurpiloneros/zurpiloneros.conf"
play
[ "$(title)" = "$muted" ] || fail "with mute = yes the title is '$(title)'"
kill "$game"
wait_game_end "$game"
game=
rm "$work/config/zurpiloneros/zurpiloneros.conf"

# --mute, in the idle menu: every change of the title from there on goes into the spy's file.
play --mute
[ "$(title)" = "$muted" ] || fail "with --mute the title is '$(title)'"
keys space space
wait_for_screen "$work/menu.png"
xprop -spy -id "$window" WM_NAME >"$work/titles" &
x_clients=$!
await_title "$muted"
seen=$(titles | wc -l) # the last of them the muted title, after wait_for_screen's shots
screenshot
first=$(basename "$shot")
await_title "$muted"
keys F9
await_title Zurpiloneros
keys F9
await_title "$muted"
sleep 3 # longer than a message: the muted title must not go with time
screenshot
second=$(basename "$shot")
await_title "$muted"
keys Escape
wait_game_end "$game"
game=

expected=$(printf '%s\n' "$muted" "Zurpiloneros - captura guardada: $first" "$muted" \
  Zurpiloneros "$muted" "Zurpiloneros - captura guardada: $second" "$muted")
since=$(titles | tail -n +"$seen")
[ "$since" = "$expected" ] || fail "the titles were:
$since
not:
$expected"
echo "title: muted from the start, each screenshot's message gone by itself, F9 twice"
