#!/bin/sh
# out_of_memory_test.sh -- the real game on a machine without room for its records.txt: under
# a capped address space it keeps the scores it could load, plays on and saves at SIGTERM
# usage: out_of_memory_test.sh JUEGO
set -eu
juego=$(realpath "$1")
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export SDL_VIDEODRIVER SDL_AUDIODRIVER

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

field() {  # field FILE NAME: the number after "NAME:" in a /proc file
  awk -v name="$2:" '$1 == name { print $2 }' "$1" 2>/dev/null || true
}

# The address space (KiB) of the game waiting at its title with nothing to load.
"$juego" >/dev/null 2>&1 &
pid=$!
last=0
same=0
tries=0
while [ "$same" -lt 5 ]; do
  tries=$((tries + 1))
  [ "$tries" -le 300 ] || fail "the game's address space never settled"
  sleep 0.2
  size=$(field /proc/$pid/status VmSize)
  if [ "$size" = "$last" ]; then same=$((same + 1)); else same=0 last=$size; fi
done
kill -TERM "$pid"
wait "$pid" || true
pid=
baseline=$last
rm -f records.txt

# Five million lines make a table of several hundred MiB, more than any cap below lets in.
awk 'BEGIN { for (i = 0; i < 5000000; i++) printf "1 jugador\r\n" }' >big.txt
expected=$(awk 'BEGIN { for (i = 0; i < 10; i++) printf "1 jugador\r\n" }')

# Caps a few MiB apart, so that the machine runs out at every kind of allocation of the load.
for extra in 40 75 110 145 180 215 250 285 320; do
  cp big.txt records.txt
  # shellcheck disable=SC3045  # dash and bash both cap the address space so; POSIX has only -f
  (ulimit -v $((baseline + extra * 1024)) && exec "$juego") >out.txt 2>err.txt &
  pid=$!
  # Once the load reads the file the quit handler is in place by the game's next look at
  # the window, so SIGTERM saves.
  tries=0
  until [ "$(field /proc/$pid/io rchar)" -gt 1000000 ] 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || break
    tries=$((tries + 1))
    [ "$tries" -le 1200 ] || fail "capped at $extra MiB more: the load never started"
    sleep 0.05
  done
  kill -TERM "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "capped at $extra MiB more: exit $status: $(head -c 300 err.txt)"
  [ "$(cat records.txt)" = "$expected" ] || fail "capped at $extra MiB more: records.txt not saved"
done
echo "PASSED: the game saved under caps of 40 to 320 MiB above its $baseline KiB"
