#!/bin/sh
# clang_format_test.sh -- every tracked C++ file as clang-format lays it out
# usage: clang_format_test.sh CLANG_FORMAT SOURCE_DIR
set -eu
cd "$2"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIPPED: not a git checkout"
  exit 77
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 "$1" --dry-run --Werror
