#!/bin/sh
# install_play_test.sh -- the installed game started by its launcher in a real window (Xvfb):
# the window is the one the menu entry names, F12's screenshot and records.txt go to the
# player's folder, through the title and the story and Escape in the menu
# usage: install_play_test.sh STAGING_DIR
set -eu
. "$(dirname "$0")/x_session.sh"
need_x_tools xprop
staging=$1

work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb

# Started from a folder of its own, where nothing of the game's may land.
mkdir "$work/here"
(cd "$work/here" && XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy exec timeout 120 \
  "$staging/usr/bin/zurpiloneros") >"$work/output" 2>&1 &
game=$!
game_window
# A desktop's menu tells its entry's window by the class its StartupWMClass names.
entry=$staging/usr/share/applications/io.github.zurpiloneros.desktop
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || fail "the menu entry names no StartupWMClass"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
[ "$class" = "$wanted" ] || fail "the window's class is '$class', the menu entry's StartupWMClass '$wanted'"
shots_dir=$work/data/zurpiloneros
screenshot
keys space space Escape  # the title, the story (read after its melody), the menu
wait_game_end "$game"
[ "$exit_status" -eq 0 ] || { cat "$work/output"; fail "the game ended with status $exit_status"; }
check_placeholder_records "$work/data/zurpiloneros/records.txt"
[ -L "$work/data/zurpiloneros/menu.rle" ] || fail "the player's folder has no data links"
[ -z "$(ls -A "$work/here")" ] || fail "the game left $(ls -A "$work/here") where it was started"
echo "installed game played: ok"
