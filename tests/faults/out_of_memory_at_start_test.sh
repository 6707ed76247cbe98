#!/bin/sh
# out_of_memory_at_start_test.sh -- the real game without memory for itself: under address
# space caps from too small to enough, it ends with one Spanish line and status 1 (or starts
# in the terminal), never by an uncaught exception, and leaves records.txt as it was
# usage: out_of_memory_at_start_test.sh JUEGO
set -eu
juego=$(realpath "$1")
work=$(mktemp -d)
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
SDL_AUDIODRIVER=dummy
export SDL_AUDIODRIVER
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

vm_size() {
  awk '$1 == "VmSize:" { print $2 }' "/proc/$1/status" 2>/dev/null || true
}

# run CAP DRIVER: the game under the cap, its status in $status. Without a display it ends on
# its own in the terminal; on the dummy driver, once its address space has settled (at the
# title) SIGTERM ends it as Escape would.
run() {
  # shellcheck disable=SC3045  # dash and bash both cap the address space so; POSIX has only -f
  (ulimit -v "$1" && SDL_VIDEODRIVER=$2 exec "$juego") </dev/null >out.txt 2>err.txt &
  pid=$!
  last=0
  same=0
  while [ "$2" = dummy ] && [ "$same" -lt 5 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    size=$(vm_size "$pid")
    if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0 last=$size; fi
  done
  [ "$same" -lt 5 ] || kill -TERM "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  pid=
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

message="No hay memoria suficiente para empezar."
printf '500 ANA\r\n' >records.txt
cp records.txt old.txt
short=0
# From caps that can't even load the libraries (the loader's status 127) to enough.
for driver in "" dummy; do
  for cap in $(seq 10000 1000 60000); do
    run "$cap" "$driver"
    at="capped at $cap KiB${driver:+ on $driver}"
    [ "$status" -ne 127 ] || continue
    if grep -qx "$message" err.txt; then
      [ "$status" -eq 1 ] || fail "$at: exit $status after the message"
      cmp -s records.txt old.txt || fail "$at: records.txt changed"
      short=$((short + 1))
    else
      # Enough memory: it started, in the terminal or at the title, and saved at SIGTERM.
      [ "$status" -le 1 ] || fail "$at: exit $status: $(head -c 300 err.txt)"
      cp old.txt records.txt
    fi
  done
done
[ "$short" -gt 0 ] || fail "no cap was short of memory: none was tested"
echo "PASSED: short of memory under $short caps, with the message and records.txt kept"
