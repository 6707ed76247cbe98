#!/bin/sh
# debian_binary_test.sh -- the binary package built with nocheck (no GoogleTest, no tests): its
# contents, unpacked, hold the game in Debian's layout for games and answer --version; its
# programs are hardened; the autopkgtests pass against it, installed. The packages are kept
# in OUT for debian_reproducible_test.sh.
# usage: debian_binary_test.sh TARBALL VERSION SOURCE_DIR OUT
set -eu
here=$(dirname "$0")
. "$here/../install/x_session.sh"
. "$here/../install/installed_tree.sh"
. "$here/debian_tree.sh"
version=$2

debian_tree "$1" "$3" "$version" readelf autopkgtest
(cd "$src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck \
  dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
no_warnings "$work/build.log"
cache=$(echo "$src"/obj-*/CMakeCache.txt)
grep -q '^JUEGO_TESTS:BOOL=OFF$' "$cache" || fail "nocheck configured the tests"
! grep -q '^GTest_DIR:' "$cache" || fail "nocheck looked for GoogleTest"
deb=$(echo "$work"/zurpiloneros_*.deb)
[ -f "$deb" ] || fail "no package was built: $(ls "$work")"

root=$work/root
dpkg-deb -x "$deb" "$root"
check_installed "$root/usr" games lib/games/zurpiloneros share/games/zurpiloneros
[ -f "$root/usr/share/doc/zurpiloneros/copyright" ] || fail "no copyright file"
mkdir "$work/home"
answer=$(HOME=$work/home SDL_VIDEODRIVER=none timeout 60 "$root/usr/games/zurpiloneros" --version \
  </dev/null) || fail "--version failed"
[ "$answer" = "zurpiloneros $version" ] || fail "--version says: $answer"
[ -z "$(ls -A "$work/home")" ] || fail "--version made files in the player's home"

# What Debian's hardening flags give: a position-independent executable, relocations read-only
# and all bound at start (full RELRO), the stack protector and FORTIFY's checked calls.
for program in "$root/usr/lib/games/zurpiloneros/juego" "$root/usr/games/zurpiloneros-picture" \
  "$root/usr/games/zurpiloneros-replay"; do
  name=$(basename "$program")
  elf=$(readelf -W --file-header --program-headers --dynamic --dyn-syms "$program")
  echo "$elf" | grep -q 'FLAGS_1.*PIE' || fail "$name is no PIE"
  echo "$elf" | grep -q 'GNU_RELRO' || fail "$name has no RELRO"
  echo "$elf" | grep -q '(FLAGS) *BIND_NOW' || fail "$name's RELRO is partial (no BIND_NOW)"
  echo "$elf" | grep -q ' __stack_chk_fail' || fail "$name has no stack protector"
  echo "$elf" | grep -qE ' __[a-z_]+_chk(@| |$)' || fail "$name calls none of FORTIFY's checked functions"
done

# The package's own tests, installed as a player would have it (that takes root), with no
# display of the tester's; the package goes again unless it was installed before.
if [ "$(id -u)" -eq 0 ]; then
  if ! dpkg-query -W -f '${Status}' zurpiloneros 2>/dev/null | grep -q 'install ok installed'; then
    trap 'dpkg --purge zurpiloneros >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY autopkgtest "$deb" "$src" -- null \
    >"$work/autopkgtest.log" 2>&1 || { cat "$work/autopkgtest.log"; fail "autopkgtest failed"; }
  sed -n '/@@@@ summary$/,$p' "$work/autopkgtest.log" | grep -E ' (PASS|FAIL|SKIP)' | sed 's/^/  autopkgtest: /'
else
  echo "autopkgtest: not run (it installs the package, which takes root)"
fi
keep_packages "$4"
echo "Debian binary package: ok"
