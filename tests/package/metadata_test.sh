#!/bin/sh
# metadata_test.sh -- the AppStream data validates strictly; it and the Debian package name
# the version CMake builds; the package's build dependencies are what scripts/deps installs
# for playing, and its copyright is LICENSE's
# usage: metadata_test.sh SOURCE_DIR VERSION
set -eu
. "$(dirname "$0")/../install/x_session.sh"
src=$1
version=$2
metainfo=$src/dist/io.github.zurpiloneros.metainfo.xml

command -v appstreamcli >/dev/null 2>&1 || { echo "SKIPPED: appstreamcli is not installed"; exit 77; }
# <developer> came with AppStream 1.0; older validators call it unknown, and only that is
# forgiven them.
forgiven='^$'
case $(appstreamcli --version | sed -n 's/^AppStream version: //p') in
  0.*) forgiven='unknown-tag developer$' ;;
esac
report=$(appstreamcli validate --strict --pedantic --no-net "$metainfo" 2>&1 || true)
issues=$(echo "$report" | grep -E '^[EWIP]: ' | grep -v "$forgiven" || true)
[ -z "$issues" ] || fail "the AppStream data has issues: $issues"
echo "$report" | grep -q -E '^[EWIP]: |successful' || fail "appstreamcli said: $report"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the newest release in the AppStream data is $newest, not $version"
debian_version=$(sed -n '1s/^zurpiloneros (\([^-)]*\).*/\1/p' "$src/debian/changelog")
[ "$debian_version" = "$version" ] || fail "debian/changelog is at $debian_version, not $version"

# The names between Build-Depends: and the next field, without debhelper's; g++ comes with
# build-essential.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" |
  sed '1s/^Build-Depends://; $d' | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' |
  grep -v -x -e '' -e debhelper-compat | sort)
play=$("$src/scripts/deps" --list play | grep -v '^g++$' | sort)
[ "$build_depends" = "$play" ] ||
  fail "debian/control builds with $(echo $build_depends), scripts/deps play installs $(echo $play)"
twice=$("$src/scripts/deps" --list test | sort | uniq -d)
[ -z "$twice" ] || fail "scripts/deps names $twice twice"

# LICENSE's permission text, and debian/copyright's, as words.
mit_words() {
  sed -n '/Permission is hereby granted/,/SOFTWARE\.$/p' "$1" | sed 's/^ //; /^\.$/d' | tr -s ' \n' '  '
}
[ "$(mit_words "$src/LICENSE")" = "$(mit_words "$src/debian/copyright")" ] ||
  fail "debian/copyright's MIT text is not LICENSE's"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")$" "$src/debian/copyright" ||
  fail "debian/copyright's holder is not LICENSE's"
echo "metadata: ok"
