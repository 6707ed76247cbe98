# installed_tree.sh -- what an installed tree holds, whoever built it (sourced; POSIX sh;
# the caller defines fail)
# shellcheck shell=sh

data_files="portada.rle historia.rle menu.rle fondo.rle fin.rle menupas.rle
  cero.raw uno.raw dos.raw tres.raw cuatro.raw cinco.raw seis.raw siete.raw ocho.raw nueve.raw
  barbq.mus starwars.mus muerto.mus"

# unpack_tarball TARBALL: unpacked in a scratch folder, $work (removed at exit); its tree
# in $src.
unpack_tarball() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  tar -xzf "$1" -C "$work"
  # shellcheck disable=SC2034  # the callers read it
  src=$(echo "$work"/zurpiloneros-*)
}

# The width and height a PNG file's header gives, as "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'
}

# check_manual_page PAGE: man and groff render it without a warning (gzipped or not).
check_manual_page() {
  page=$1
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man can't render $page: $warnings"
  [ -z "$warnings" ] || fail "man warns on $page: $warnings"
  warnings=$(gzip -cdf "$page" | groff -ww -z -man 2>&1) || fail "groff can't read $page: $warnings"
  [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
}

# check_installed PREFIX [BIN GAME DATA]: under PREFIX (the staging folder's usr/, or
# ~/.local), the launcher and the tools in BIN (bin), each with its manual page, the game
# in GAME (libexec/zurpiloneros), its data files in DATA (share/zurpiloneros), the menu
# entry, the AppStream data and the icons.
check_installed() {
  prefix=$1
  bin=$prefix/${2:-bin}
  game=$prefix/${3:-libexec/zurpiloneros}
  data=$prefix/${4:-share/zurpiloneros}
  for program in zurpiloneros zurpiloneros-picture zurpiloneros-replay; do
    [ -x "$bin/$program" ] || fail "no $program in $bin"
  done
  for program in "$bin"/*; do
    page=$(ls "$prefix/share/man/man6/$(basename "$program").6"* 2>/dev/null) ||
      fail "$(basename "$program") has no manual page"
    check_manual_page "$page"
  done
  [ -x "$game/juego" ] || fail "no game in $game"
  for name in $data_files; do
    [ -f "$data/$name" ] || fail "no $name in $data"
  done
  # Those alone, dot files aside.
  set -- "$data"/*
  [ $# -eq 19 ] || fail "$data holds more than the data files"
  [ -f "$prefix/share/applications/io.github.zurpiloneros.desktop" ] || fail "no menu entry"
  [ -f "$prefix/share/metainfo/io.github.zurpiloneros.metainfo.xml" ] || fail "no AppStream data"
  for size in 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zurpiloneros.png
    [ -f "$icon" ] || fail "no ${size} px icon"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "the ${size} px icon is $(png_size "$icon")"
  done
}
