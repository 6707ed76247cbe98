#!/bin/sh
# debian_package_test.sh -- the Debian package built from the unpacked source tarball: lintian
# finds no error, and its contents, unpacked (never installed), hold the game in Debian's
# layout for games and answer --version
# usage: debian_package_test.sh TARBALL VERSION
set -eu
here=$(dirname "$0")
. "$here/../install/x_session.sh"
. "$here/../install/installed_tree.sh"
version=$2

for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed (scripts/deps test)"; exit 77; }
done
unpack_tarball "$1"

(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b \
  >"$work/build.log" 2>&1) || { tail -60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(echo "$work"/zurpiloneros_*.deb)
[ -f "$deb" ] || fail "no package was built: $(ls "$work")"

# Warnings are reported, errors fail.
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian finds errors"; }
echo "lintian:"
sed 's/^/  /' "$work/lintian.log"

root=$work/root
dpkg-deb -x "$deb" "$root"
check_installed "$root/usr" games lib/games/zurpiloneros share/games/zurpiloneros
[ -f "$root/usr/share/doc/zurpiloneros/copyright" ] || fail "no copyright file"
mkdir "$work/home"
answer=$(HOME=$work/home SDL_VIDEODRIVER=none timeout 60 "$root/usr/games/zurpiloneros" --version \
  </dev/null) || fail "--version failed"
[ "$answer" = "zurpiloneros $version" ] || fail "--version says: $answer"
[ -z "$(ls -A "$work/home")" ] || fail "--version made files in the player's home"
echo "Debian package: ok"
