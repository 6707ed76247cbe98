#!/bin/sh
# install_layout_test.sh -- what cmake --install puts where, and how the launcher prepares the
# player's folder (with a stand-in for the game, so no display is needed)
# usage: install_layout_test.sh STAGING_DIR BUILD_DIR
set -eu
staging=$1
build=$2
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/installed_tree.sh"

usr=$staging/usr

validate() {
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$usr/share/applications/io.github.zurpiloneros.desktop" ||
      fail "the menu entry does not validate"
  else
    echo "note: desktop-file-validate missing, the menu entry is not validated"
  fi
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$usr/share/metainfo/io.github.zurpiloneros.metainfo.xml" >/dev/null ||
      fail "the AppStream data does not validate"
  else
    echo "note: appstreamcli missing, the AppStream data is not validated"
  fi
}

# A copy of the installed tree whose game only tells where and how it was started.
stand_in_tree() {
  tree=$1
  mkdir -p "$tree"
  cp -R "$usr" "$tree/"
  cat >"$tree/usr/libexec/zurpiloneros/juego" <<'GAME'
#!/bin/sh
{ pwd; echo "record=${ZURPILONEROS_RECORD:-}"; } >"$STAND_IN_LOG"
GAME
}

# links_point_to FOLDER DATA NAMES: each of the files named is a link to the one in DATA.
links_point_to() {
  folder=$1
  data=$2
  for name in $3; do
    [ -L "$folder/$name" ] || fail "$folder/$name is no link"
    [ "$(readlink "$folder/$name")" = "$data/$name" ] || fail "$folder/$name points to $(readlink "$folder/$name")"
  done
}

check_launcher() {
  work=$1
  export STAND_IN_LOG=$work/started
  stand_in_tree "$work/a"
  player=$work/xdg/zurpiloneros

  # A new player: the folder, a link for every data file, the game started there.
  XDG_DATA_HOME=$work/xdg "$work/a/usr/bin/zurpiloneros"
  [ "$(head -n 1 "$STAND_IN_LOG")" = "$player" ] || fail "the game started in $(head -n 1 "$STAND_IN_LOG")"
  links_point_to "$player" "$work/a/usr/share/zurpiloneros" "$data_files"

  # The installation moved and lost a melody; the player drew a title picture of their own.
  mv "$work/a" "$work/b"
  rm "$work/b/usr/share/zurpiloneros/muerto.mus"
  rm "$player/portada.rle"
  echo "my own title" >"$player/portada.rle"
  echo "scores" >"$player/records.txt"
  XDG_DATA_HOME=$work/xdg "$work/b/usr/bin/zurpiloneros"
  [ "$(cat "$player/portada.rle")" = "my own title" ] || fail "the player's own picture was replaced"
  [ "$(cat "$player/records.txt")" = "scores" ] || fail "records.txt was touched"
  [ ! -e "$player/muerto.mus" ] && [ ! -L "$player/muerto.mus" ] || fail "the link to a removed file stayed"
  links_point_to "$player" "$work/b/usr/share/zurpiloneros" \
    "$(echo "$data_files" | sed 's/portada.rle//; s/muerto.mus//')"

  # Without XDG_DATA_HOME the folder is under ~/.local/share; a journal named relative to
  # where the player started stays there.
  mkdir -p "$work/home" "$work/here"
  (cd "$work/here" && env -u XDG_DATA_HOME HOME="$work/home" ZURPILONEROS_RECORD=game.journal "$work/b/usr/bin/zurpiloneros")
  [ "$(sed -n 1p "$STAND_IN_LOG")" = "$work/home/.local/share/zurpiloneros" ] || fail "no folder under ~/.local/share"
  [ "$(sed -n 2p "$STAND_IN_LOG")" = "record=$work/here/game.journal" ] || fail "the journal went to $(sed -n 2p "$STAND_IN_LOG")"

  # Installed with --prefix ~/.local, the data folder is the player's folder: its files stay.
  stand_in_tree "$work/user"
  mkdir -p "$work/user/home"
  mv "$work/user/usr" "$work/user/home/.local"
  env -u XDG_DATA_HOME HOME="$work/user/home" "$work/user/home/.local/bin/zurpiloneros"
  for name in $data_files; do
    file=$work/user/home/.local/share/zurpiloneros/$name
    [ -f "$file" ] && [ ! -L "$file" ] || fail "a user install lost its $name"
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check_installed "$usr"
! grep -q "$build" "$usr/bin/zurpiloneros" || fail "the launcher names the build folder"
validate
check_launcher "$work"
echo "install layout and launcher: ok"
