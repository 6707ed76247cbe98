#!/bin/sh
# metadata_test.sh -- the AppStream data validates strictly and names the version CMake
# builds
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
echo "metadata: ok"
