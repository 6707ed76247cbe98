#!/bin/sh
# packager_build_test.sh -- a packager's build from the unpacked source tarball, as the README
# gives it: Release, without the tests, on a machine that lacks GoogleTest and Benchmark, with
# no compiler warning, installed into a staging folder; link-time optimisation as the packager
# says; and a clang Release build that links and runs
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

# shellcheck disable=SC2086  # the options are words
! cmake -S "$src" -B "$work/with-tests" $hidden >"$work/with-tests.log" 2>&1 ||
  fail "the tests configured without GoogleTest: it is not hidden"

# configure FOLDER OPTION...: the packager's configuration, into FOLDER.
configure() {
  folder=$1
  shift
  # shellcheck disable=SC2086  # the options are words
  cmake -S "$src" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJUEGO_TESTS=OFF $hidden "$@" \
    >"$folder.log" 2>&1 || { cat "$folder.log"; fail "cmake $* did not configure"; }
}

# lto FOLDER: whether the game links with link-time optimisation there.
lto() {
  if ninja -C "$1" -t commands game/juego | grep -q -- '-flto'; then echo on; else echo off; fi
}

# Link-time optimisation: on by default in Release, off when the packager says so, either way,
# and where the packager asks for it.
cases=0
while read -r want options; do
  cases=$((cases + 1))
  # shellcheck disable=SC2086  # the options are words
  configure "$work/lto-$cases" $options
  [ "$(lto "$work/lto-$cases")" = "$want" ] || fail "with $options link-time optimisation is not $want"
done <<CASES
off -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF
off -DCMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE=OFF
off -DCMAKE_BUILD_TYPE=RelWithDebInfo
on -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON
CASES

configure "$work/build"
[ "$(lto "$work/build")" = on ] || fail "the Release build links without link-time optimisation"
cmake --build "$work/build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "the build failed"; }
! grep -A3 ': warning: ' "$work/build.log" || fail "the Release build warns"
[ ! -e "$work/build/tests" ] || fail "JUEGO_TESTS=OFF built tests"
DESTDIR=$work/staging cmake --install "$work/build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "the install failed"; }
check_installed "$work/staging/usr"
for licence in LICENSE LICENSE.font; do
  [ -f "$work/staging/usr/share/doc/zurpiloneros/$licence" ] || fail "no $licence in share/doc/zurpiloneros"
done

# Clang 14 cannot link with its link-time optimisation: a Release build leaves it off and links.
if command -v clang++ >/dev/null 2>&1; then
  configure "$work/clang" -DCMAKE_CXX_COMPILER=clang++
  cmake --build "$work/clang" >"$work/clang.log" 2>&1 || { tail -40 "$work/clang.log"; fail "the clang build failed"; }
  ! grep -A3 ': warning: ' "$work/clang.log" || fail "the clang Release build warns"
  "$work/clang/game/juego" --version </dev/null >/dev/null || fail "the clang build's game does not start"
  echo "clang Release build: ok (link-time optimisation $(lto "$work/clang"))"
else
  echo "clang Release build: not tried (no clang++)"
fi
echo "packager's build from the tarball: ok"
