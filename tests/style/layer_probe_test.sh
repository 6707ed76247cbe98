#!/bin/sh
# layer_probe_test.sh -- a layer's include target finds its own headers, and none of a layer
# above it or beside it
# usage: layer_probe_test.sh COMPILER SEEN_HEADER "UNSEEN_HEADER..." INCLUDE_FLAG...
set -eu
compiler=$1
seen=$2
unseen=$3
shift 3

# probe HEADER INCLUDE_FLAG...: compiles a file that includes the header.
probe() {
  header=$1
  shift
  printf '#include "%s"\n' "$header" | "$compiler" -std=c++20 -fsyntax-only "$@" -x c++ - 2>&1
}

if ! output=$(probe "$seen" "$@"); then
  echo "FAIL: $seen is not found: $output"
  exit 1
fi
for name in $unseen; do
  if output=$(probe "$name" "$@"); then
    echo "FAIL: $name is found"
    exit 1
  fi
  case $output in
    *"$name: No such file"* | *"'$name' file not found"*) ;;
    *)
      echo "FAIL: $name fails for another reason: $output"
      exit 1
      ;;
  esac
done
echo "$seen is found; $unseen are not"
