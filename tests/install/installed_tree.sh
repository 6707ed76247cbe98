# installed_tree.sh -- what an installed tree holds, whoever built it (sourced; POSIX sh;
# the caller defines fail)

data_files="portada.rle historia.rle menu.rle fondo.rle fin.rle menupas.rle
  cero.raw uno.raw dos.raw tres.raw cuatro.raw cinco.raw seis.raw siete.raw ocho.raw nueve.raw
  barbq.mus starwars.mus muerto.mus"

# The width and height a PNG file's header gives, as "W H".
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }'
}

# check_installed PREFIX: the launcher, the game, its data files, the menu entry and the
# icons under PREFIX (the staging folder's usr/, or ~/.local).
check_installed() {
  prefix=$1
  [ -x "$prefix/bin/zurpiloneros" ] || fail "no launcher in bin/"
  [ -x "$prefix/libexec/zurpiloneros/juego" ] || fail "no game in libexec/zurpiloneros/"
  for name in $data_files; do
    [ -f "$prefix/share/zurpiloneros/$name" ] || fail "no $name in share/zurpiloneros/"
  done
  [ "$(ls "$prefix/share/zurpiloneros" | wc -l)" -eq 19 ] ||
    fail "share/zurpiloneros/ holds more than the data files"
  [ -f "$prefix/share/applications/io.github.zurpiloneros.desktop" ] || fail "no menu entry"
  [ -f "$prefix/share/metainfo/io.github.zurpiloneros.metainfo.xml" ] || fail "no AppStream data"
  for size in 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zurpiloneros.png
    [ -f "$icon" ] || fail "no ${size} px icon"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "the ${size} px icon is $(png_size "$icon")"
  done
}
