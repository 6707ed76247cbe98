#!/bin/sh
# debian_reproducible_test.sh -- two builds of the Debian packages, in other folders, by other
# users, with and without the tests, are the same bytes
# usage: debian_reproducible_test.sh ONE_BUILD OTHER_BUILD
set -eu
. "$(dirname "$0")/../install/x_session.sh"

for package in "$1"/*.deb; do
  [ -f "$package" ] || { echo "SKIPPED: no packages in $1"; exit 77; }
  other=$2/$(basename "$package")
  [ -f "$other" ] || fail "$(basename "$package") was built only once"
  if ! cmp -s "$package" "$other"; then
    dpkg-deb -I "$package" md5sums >"$1/md5sums" 2>&1 || true
    dpkg-deb -I "$other" md5sums >"$2/md5sums" 2>&1 || true
    diff "$1/md5sums" "$2/md5sums" || true
    fail "$(basename "$package") differs from one build to the other"
  fi
done
echo "two builds, the same packages: ok"
