#!/bin/sh
# debian_source_test.sh -- the source and binary packages built as Debian's build machines
# build them: no nocheck, so the headless tests run; not root, no display, no network, a
# home that does not exist. The build warns of nothing, and lintian, pedantic, finds nothing
# but the initial upload's missing bug. The packages are kept in OUT for
# debian_reproducible_test.sh.
# usage: debian_source_test.sh TARBALL VERSION SOURCE_DIR OUT
set -eu
here=$(dirname "$0")
. "$here/../install/x_session.sh"
. "$here/../install/installed_tree.sh"
. "$here/debian_tree.sh"

debian_tree "$1" "$3" "$2"
# Root builds as nobody, and without a network where it may make a namespace of its own (not
# in every container).
builder=
offline=
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  chown -R nobody:nogroup "$work"
  builder="setpriv --reuid=nobody --regid=nogroup --clear-groups"
  ! unshare --net true 2>/dev/null || offline="unshare --net"
fi
# shellcheck disable=SC2086  # the commands that make it a build machine's
(cd "$src" && $offline $builder env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
  HOME=/nonexistent/zurpiloneros DEB_BUILD_OPTIONS="parallel=$(nproc)" \
  dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) ||
  { tail -80 "$work/build.log"; fail "dpkg-buildpackage failed"; }
no_warnings "$work/build.log"
grep -q '^100% tests passed, 0 tests failed' "$work/build.log" || fail "the build ran no tests"
for suite in 'Game\.' 'Cases' 'EnemyModel\.'; do
  grep -qE "Test +#[0-9]+: $suite.* Passed" "$work/build.log" || fail "the build ran no $suite tests"
done
! grep -qE 'Test +#[0-9]+: (install_|dist_tarball|whole_run_valgrind)' "$work/build.log" ||
  fail "the build ran tests that need more than a build machine has"

changes=$(echo "$work"/zurpiloneros_*.changes)
lintian --pedantic --display-info --display-experimental "$changes" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian failed"; }
found=$(grep -E '^[EWIPX]: ' "$work/lintian.log" | grep -v ': initial-upload-closes-no-bugs ' || true)
[ -z "$found" ] || fail "lintian finds: $found"
keep_packages "$4"
echo "Debian source and binary packages, built by $user${offline:+ offline} as a build machine would: ok"
