#!/bin/sh
# packager_build_test.sh -- a packager's build from the unpacked source tarball: without the
# tests, on a machine that lacks GoogleTest and Benchmark, installed into a staging folder
# usage: packager_build_test.sh TARBALL
set -eu
here=$(dirname "$0")
. "$here/../install/x_session.sh"
. "$here/../install/installed_tree.sh"

unpack_tarball "$1"
mkdir "$work/nothing"
# GoogleTest and Benchmark as good as missing.
hidden="-DCMAKE_PREFIX_PATH=$work/nothing -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"

# shellcheck disable=SC2086
! cmake -S "$src" -B "$work/with-tests" $hidden >"$work/with-tests.log" 2>&1 ||
  fail "the tests configured without GoogleTest: it is not hidden"

# shellcheck disable=SC2086
cmake -S "$src" -B "$work/build" -G Ninja -DJUEGO_TESTS=OFF $hidden >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "JUEGO_TESTS=OFF did not configure without GoogleTest"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "the build failed"; }
[ ! -e "$work/build/tests" ] || fail "JUEGO_TESTS=OFF built tests"
DESTDIR=$work/staging cmake --install "$work/build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the install failed"; }
check_installed "$work/staging/usr"
for licence in LICENSE LICENSE.font; do
  [ -f "$work/staging/usr/share/doc/zurpiloneros/$licence" ] || fail "no $licence in share/doc/zurpiloneros"
done
echo "packager's build from the tarball: ok"
