#!/bin/sh
# Every shell script of the tree as shellcheck likes it: the files named *.sh and those whose
# first line runs sh, bash or dash, each sourcing its helpers from its own folder.
# usage: shellcheck_test.sh SHELLCHECK SOURCE_DIR
set -eu
if ! command -v "$1" >/dev/null 2>&1; then
  echo "SKIPPED: shellcheck is not installed (scripts/deps installs it)"
  exit 77
fi
cd "$2"

# The files of the tree: git's, or in one unpacked from a tarball (maybe inside another
# checkout) every file but those of the builds in it (CMake's and debhelper's) and of npm.
files() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files
  else
    find . \( -name .git -o -name node_modules -o -exec test -f {}/CMakeCache.txt \; \
      -o -path './debian/*' -type d ! -path ./debian/tests ! -path ./debian/source \) -prune \
      -o -type f -print | sed 's|^\./||'
  fi
}

scripts=$(files | while IFS= read -r file; do
  [ -f "$file" ] || continue
  case $file in
    *.sh) echo "$file" ;;
    *) if head -n 1 "$file" | grep -qE '^#! *[^ ]*/(env +)?(sh|bash|dash)( |$)'; then echo "$file"; fi ;;
  esac
done)
[ -n "$scripts" ] || { echo "no shell script in $2"; exit 1; }
echo "shellcheck: $(echo "$scripts" | wc -l) scripts"
echo "$scripts" | tr '\n' '\0' | xargs -0 "$1" --norc --external-sources --source-path=SCRIPTDIR
