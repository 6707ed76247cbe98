#!/bin/sh
# install_setup.sh -- installs the build into a fresh staging folder, as a package would
# usage: install_setup.sh BUILD_DIR STAGING_DIR
set -eu
rm -rf "$2"
DESTDIR=$2 cmake --install "$1" --prefix /usr >/dev/null
