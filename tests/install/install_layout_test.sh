#!/bin/sh
# install_layout_test.sh -- what cmake --install puts where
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

check_installed "$usr"
! grep -q "$build" "$usr/bin/zurpiloneros" || fail "the launcher names the build folder"
validate
echo "install layout: ok"
