#!/bin/sh
# installed_messages_test.sh -- the installed game answering a command line it can't take,
# started by its launcher as a player types it: its messages and usage name that command
# usage: installed_messages_test.sh STAGING_DIR
set -eu
. "$(dirname "$0")/x_session.sh"
usr=$1/usr

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
# A game that took a command line it should refuse ends at once without a display.
unset DISPLAY WAYLAND_DISPLAY
# A command of another name, as a player's own link to the launcher.
mkdir "$work/bin"
ln -s "$usr/bin/zurpiloneros" "$work/bin/zurp"

# answers STATUS LINE COMMAND [ARGUMENT]...: the command ends with that status, and the
# first line of what it says (stderr, or stdout when stderr is empty) starts with LINE.
answers() {
  status=$1
  line=$2
  shift 2
  got=0
  "$@" </dev/null >"$work/out" 2>"$work/err" || got=$?
  said=$(if [ -s "$work/err" ]; then head -n 1 "$work/err"; else head -n 1 "$work/out"; fi)
  [ "$got" -eq "$status" ] || fail "$*: exit status $got, not $status: $said"
  case $said in
    "$line"*) ;;
    *) fail "$*: said '$said', not '$line…'" ;;
  esac
}

answers 2 "zurpiloneros: unknown option '--bogus'" "$usr/bin/zurpiloneros" --bogus
[ "$(sed -n 2p "$work/err")" = "usage: zurpiloneros [OPTION]... (zurpiloneros --help lists them)" ] ||
  fail "the usage line is '$(sed -n 2p "$work/err")'"
answers 0 "usage: zurpiloneros [OPTION]..." "$usr/bin/zurpiloneros" --help
# The flags take no value, whether the launcher or the game answers them alone.
answers 2 "zurpiloneros: --window takes no value" "$usr/bin/zurpiloneros" --window=yes
answers 2 "zurpiloneros: --help takes no value" "$usr/bin/zurpiloneros" --help=x
answers 2 "zurp: --scale: bad value '0'" "$work/bin/zurp" --scale 0
answers 0 "usage: zurp [OPTION]..." "$work/bin/zurp" --help
answers 1 "zurp: HOME is not set" env -u HOME XDG_DATA_HOME= "$work/bin/zurp"
echo "installed game's messages: ok"
