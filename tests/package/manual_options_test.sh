#!/bin/sh
# manual_options_test.sh -- every option a program's --help names is in its manual page, and
# the status it ends with on a wrong option is in the page's EXIT STATUS
# usage: manual_options_test.sh PROGRAM PAGE [PROGRAM PAGE]...
set -eu
. "$(dirname "$0")/../install/x_session.sh"

# No settings file of the tester's adds to what the game says.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"

while [ $# -ge 2 ]; do
  options=$("$1" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u) || fail "$1 --help failed"
  [ -n "$options" ] || fail "$1 --help names no option"
  for option in $options; do
    # In troff source every - of an option is \-.
    grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" "$2" ||
      fail "$(basename "$2") lacks $option, which $(basename "$1") --help names"
  done
  status=0
  "$1" --no-such-option </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "$(basename "$1") --no-such-option ended with status 0"
  sed -n '/^\.SH EXIT STATUS/,/^\.SH /{/^\.SH /!p}' "$2" | grep -qw -- "$status" ||
    fail "$(basename "$2")'s EXIT STATUS lacks $status, which $(basename "$1") ends with on a wrong option"
  shift 2
done
echo "manual pages name every option and a wrong option's status: ok"
