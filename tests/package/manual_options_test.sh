#!/bin/sh
# manual_options_test.sh -- every option a program's --help names is in its manual page
# usage: manual_options_test.sh PROGRAM PAGE [PROGRAM PAGE]...
set -eu
. "$(dirname "$0")/../install/x_session.sh"

while [ $# -ge 2 ]; do
  options=$("$1" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u) || fail "$1 --help failed"
  [ -n "$options" ] || fail "$1 --help names no option"
  for option in $options; do
    # In troff source every - of an option is \-.
    grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" "$2" ||
      fail "$(basename "$2") lacks $option, which $(basename "$1") --help names"
  done
  shift 2
done
echo "manual pages name every option: ok"
