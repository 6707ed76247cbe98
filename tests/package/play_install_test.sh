#!/bin/sh
# play_install_test.sh -- the README's way for a player: scripts/play in a fresh tree, then
# cmake --install build --prefix ~/.local, which must find everything it installs built
# usage: play_install_test.sh TARBALL
set -eu
here=$(dirname "$0")
. "$here/../install/x_session.sh"
. "$here/../install/installed_tree.sh"

unpack_tarball "$1"
home=$work/home
mkdir "$home"

# No display and no key: the game built and started, then took its failure path.
status=0
(cd "$src" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none SDL_AUDIODRIVER=dummy \
  HOME="$home" scripts/play </dev/null >"$work/play.log" 2>&1) || status=$?
grep -q "driver para el rat" "$work/play.log" || { cat "$work/play.log"; fail "scripts/play did not start the game"; }
[ "$status" -eq 1 ] || fail "scripts/play ended with status $status"

(cd "$src" && HOME="$home" cmake --install build --prefix "$home/.local" >"$work/install.log" 2>&1) ||
  { cat "$work/install.log"; fail "cmake --install failed after scripts/play"; }
check_installed "$home/.local"
echo "scripts/play, then the install: ok"
