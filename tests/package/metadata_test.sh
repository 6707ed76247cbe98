#!/bin/sh
# metadata_test.sh -- the AppStream data validates strictly; it and the Debian package name
# the version CMake builds; the package's build dependencies are what scripts/deps installs
# for playing (and, marked <!nocheck>, for testing); LICENSE.font is the font's own notice,
# and debian/copyright holds it and LICENSE's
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
twice=$("$src/scripts/deps" --list test | sort | uniq -d)
[ -z "$twice" ] || fail "scripts/deps names $twice twice"

# The notices as words: LICENSE's MIT permission text, and the font's (from its copyright line
# to the end).
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
mit_words() { sed -n '/Permission is hereby granted/,/SOFTWARE\.$/{p;/SOFTWARE\.$/q}' "$1" | words; }
font_words() { sed -n '/^Copyright .* Dmitry Bolkhovityanov/,$p' "$1" | words; }
# The console font's own terms, where its package is installed: those of u_vga16.bdf.
fonts=/usr/share/doc/console-setup-linux/copyright.fonts.gz
if [ -f "$fonts" ]; then
  [ "$(gzip -cd "$fonts" | sed -n '/^== u_vga16.bdf/,/^== /{/^== /!p}' | words)" = \
    "$(font_words "$src/LICENSE.font")" ] || fail "LICENSE.font is not the font's own notice"
fi

# The tarball has no debian/: a distribution adds it beside.
if [ ! -d "$src/debian" ]; then
  echo "metadata: ok (no debian/ here)"
  exit 0
fi
debian_version=$(sed -n '1s/^zurpiloneros (\([^-)]*\).*/\1/p' "$src/debian/changelog")
[ "$debian_version" = "$version" ] || fail "debian/changelog is at $debian_version, not $version"

# The names between Build-Depends: and the next field, without debhelper's, as "NAME" or
# "NAME <!nocheck>" (only the tests need those); g++ comes with build-essential.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" |
  sed '1s/^Build-Depends://; $d' | tr ',' '\n' | sed 's/^ *//; s/ *([^)]*)//; s/ *$//' |
  grep -v -x -e '' -e 'debhelper-compat')
play=$("$src/scripts/deps" --list play | grep -v '^g++$' | sort)
always=$(echo "$build_depends" | grep -v '<' | sort)
[ "$always" = "$play" ] ||
  fail "debian/control builds with $(echo "$always" | tr "\n" " ")and scripts/deps play installs $(echo "$play" | tr "\n" " ")"
for name in $(echo "$build_depends" | grep '<' | grep -v ' <!nocheck>$' || true); do
  fail "debian/control's build dependency $name has another restriction than <!nocheck>"
done
for name in $(echo "$build_depends" | sed -n 's/ <!nocheck>$//p'); do
  "$src/scripts/deps" --list test | grep -qx "$name" ||
    fail "debian/control tests with $name, which scripts/deps test does not install"
done

# debian/copyright's licence paragraphs hold LICENSE's and LICENSE.font's notices, and its
# holder is LICENSE's.
# The text of the stand-alone paragraph "License: $2" (one that begins with that line).
paragraph() {
  awk -v head="License: $2" 'BEGIN { RS = "" } index($0, head "\n") == 1' "$1" |
    sed '1d; s/^ //; s/^\.$//' | words
}
copyright=$src/debian/copyright
[ "$(mit_words "$src/LICENSE")" = "$(paragraph "$copyright" MIT)" ] ||
  fail "debian/copyright's MIT text is not LICENSE's"
[ "$(font_words "$src/LICENSE.font")" = "$(paragraph "$copyright" X11-u-vga16)" ] ||
  fail "debian/copyright's notice of the font is not LICENSE.font"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")$" "$copyright" ||
  fail "debian/copyright's holder is not LICENSE's"
echo "metadata: ok"
