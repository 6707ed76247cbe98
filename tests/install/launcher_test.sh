#!/bin/sh
# launcher_test.sh -- how the launcher prepares the player's folder, with a stand-in for the
# game (so no display is needed), and the player's own pictures drawn with the picture tool
# usage: launcher_test.sh STAGING_DIR
set -eu
staging=$1
. "$(dirname "$0")/x_session.sh"
. "$(dirname "$0")/installed_tree.sh"

usr=$staging/usr

# A copy of the installed tree whose game only tells where and how it was started.
stand_in_tree() {
  tree=$1
  mkdir -p "$tree"
  cp -R "$usr" "$tree/"
  cat >"$tree/usr/libexec/zurpiloneros/juego" <<'GAME'
#!/bin/sh
{ pwd; echo "record=${ZURPILONEROS_RECORD:-}"; echo "options=$*"; } >"$STAND_IN_LOG"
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

# Data files but these.
data_files_but() {
  # shellcheck disable=SC2086  # the names are words
  printf '%s\n' $data_files | grep -vxF "$(printf '%s\n' "$@")"
}

check_new_player_and_moves() {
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
  { [ ! -e "$player/muerto.mus" ] && [ ! -L "$player/muerto.mus" ]; } || fail "the link to a removed file stayed"
  links_point_to "$player" "$work/b/usr/share/zurpiloneros" "$(data_files_but portada.rle muerto.mus)"
}

# Links of the player's own, to pictures elsewhere, whether those are there or not.
check_players_links() {
  mkdir -p "$work/mypics"
  echo "my menu" >"$work/mypics/mymenu.rle"
  for name in menu.rle fondo.rle extra.rle; do rm -f "$player/$name"; done
  ln -s "$work/mypics/mymenu.rle" "$player/menu.rle"
  ln -s "$work/mypics/not-drawn-yet.rle" "$player/fondo.rle"
  ln -s "$work/mypics/extra.rle" "$player/extra.rle"
  XDG_DATA_HOME=$work/xdg "$work/b/usr/bin/zurpiloneros"
  for name in menu.rle:mymenu.rle fondo.rle:not-drawn-yet.rle extra.rle:extra.rle; do
    link=$player/${name%%:*}
    [ "$(readlink "$link" || true)" = "$work/mypics/${name#*:}" ] || fail "the player's link $link was changed or removed"
  done
  links_point_to "$player" "$work/b/usr/share/zurpiloneros" \
    "$(data_files_but portada.rle muerto.mus menu.rle fondo.rle)"
}

# The README's recipe for a digit of one's own, straight over the launcher's link: the
# installed digit stays as it was, the launcher keeps the player's, and deleting it brings
# the original back.
check_own_digit() {
  data=$work/b/usr/share/zurpiloneros
  cp "$data/cinco.raw" "$work/installed-cinco.raw"
  "$work/b/usr/bin/zurpiloneros-picture" raw2png "$player/uno.raw" "$work/five.png"
  "$work/b/usr/bin/zurpiloneros-picture" png2raw "$work/five.png" "$player/cinco.raw"
  cmp -s "$data/cinco.raw" "$work/installed-cinco.raw" || fail "picture wrote into the installed cinco.raw"
  { [ -f "$player/cinco.raw" ] && [ ! -L "$player/cinco.raw" ]; } || fail "the player's cinco.raw is no file of its own"
  cmp -s "$player/cinco.raw" "$data/uno.raw" || fail "the player's cinco.raw is not the digit drawn"
  XDG_DATA_HOME=$work/xdg "$work/b/usr/bin/zurpiloneros"
  cmp -s "$player/cinco.raw" "$data/uno.raw" || fail "the launcher replaced the player's cinco.raw"
  rm "$player/cinco.raw"
  XDG_DATA_HOME=$work/xdg "$work/b/usr/bin/zurpiloneros"
  links_point_to "$player" "$data" cinco.raw
}

check_folder_choice() {
  # Without XDG_DATA_HOME the folder is under ~/.local/share; a journal named relative to
  # where the player started stays there.
  mkdir -p "$work/home" "$work/here"
  (cd "$work/here" && env -u XDG_DATA_HOME HOME="$work/home" ZURPILONEROS_RECORD=game.journal "$work/b/usr/bin/zurpiloneros")
  [ "$(sed -n 1p "$STAND_IN_LOG")" = "$work/home/.local/share/zurpiloneros" ] || fail "no folder under ~/.local/share"
  [ "$(sed -n 2p "$STAND_IN_LOG")" = "record=$work/here/game.journal" ] || fail "the journal went to $(sed -n 2p "$STAND_IN_LOG")"

  # A relative XDG_DATA_HOME is no folder to go by: the one under ~/.local/share serves.
  rm "$STAND_IN_LOG"
  (cd "$work/here" && XDG_DATA_HOME=data HOME="$work/home" "$work/b/usr/bin/zurpiloneros")
  [ "$(sed -n 1p "$STAND_IN_LOG")" = "$work/home/.local/share/zurpiloneros" ] || fail "a relative XDG_DATA_HOME was used"
  [ ! -e "$work/here/data" ] || fail "a folder was made relative to where the player started"

  # With no HOME either there is no folder: one line that says so, and no game.
  for xdg in unset "" data; do
    rm -f "$STAND_IN_LOG"
    status=0
    if [ "$xdg" = unset ]; then
      (cd "$work/here" && env -u HOME -u XDG_DATA_HOME "$work/b/usr/bin/zurpiloneros") 2>"$work/err" || status=$?
    else
      (cd "$work/here" && env -u HOME XDG_DATA_HOME="$xdg" "$work/b/usr/bin/zurpiloneros") 2>"$work/err" || status=$?
    fi
    [ "$status" -eq 1 ] || fail "no HOME and XDG_DATA_HOME $xdg: exit status $status, not 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "no HOME and XDG_DATA_HOME $xdg: not one line: $(cat "$work/err")"
    [ ! -e "$STAND_IN_LOG" ] || fail "no HOME and XDG_DATA_HOME $xdg: the game was started"
  done
}

# The options go to the game as they were given; --help is the game's, before any folder.
check_options() {
  XDG_DATA_HOME=$work/options "$work/b/usr/bin/zurpiloneros" --scale 2 --scaling=sharp --mute
  [ "$(sed -n 3p "$STAND_IN_LOG")" = "options=--scale 2 --scaling=sharp --mute" ] || fail "the game got $(sed -n 3p "$STAND_IN_LOG")"
  rm -rf "$work/options" "$STAND_IN_LOG"
  XDG_DATA_HOME=$work/options "$work/b/usr/bin/zurpiloneros" --help
  [ "$(sed -n 3p "$STAND_IN_LOG")" = "options=--help" ] || fail "--help went to the game as $(sed -n 3p "$STAND_IN_LOG")"
  [ ! -e "$work/options" ] || fail "--help made the player's folder"
}

# Installed with --prefix ~/.local, the data folder is the player's folder: its files stay.
check_user_install() {
  stand_in_tree "$work/user"
  mkdir -p "$work/user/home"
  mv "$work/user/usr" "$work/user/home/.local"
  env -u XDG_DATA_HOME HOME="$work/user/home" "$work/user/home/.local/bin/zurpiloneros"
  for name in $data_files; do
    file=$work/user/home/.local/share/zurpiloneros/$name
    { [ -f "$file" ] && [ ! -L "$file" ]; } || fail "a user install lost its $name"
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export STAND_IN_LOG="$work/started"
player=$work/xdg/zurpiloneros
stand_in_tree "$work/a"
check_new_player_and_moves
check_players_links
check_own_digit
check_folder_choice
check_options
check_user_install
echo "launcher: ok"
