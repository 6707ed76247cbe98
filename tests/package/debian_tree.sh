# debian_tree.sh -- the Debian source tree as a distribution makes it, and what its builds
# must show (sourced after x_session.sh and installed_tree.sh; POSIX sh)
# shellcheck shell=sh
# shellcheck disable=SC2154  # work and src are unpack_tarball's (installed_tree.sh)

# debian_tree TARBALL SOURCE_DIR VERSION [TOOL...]: in a scratch folder $work (removed at exit),
# the upstream tarball as zurpiloneros_VERSION.orig.tar.gz, unpacked into $src, and the
# packaging, debian/ of SOURCE_DIR's commit checked out, added beside it. Skips the test when
# a packaging tool or one of the TOOLs is missing.
debian_tree() {
  tarball=$1
  source_dir=$2
  orig=zurpiloneros_$3.orig.tar.gz
  shift 3
  for tool in dpkg-buildpackage dh lintian git "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed (scripts/deps test)"; exit 77; }
  done
  unpack_tarball "$tarball"
  [ ! -e "$src/debian" ] || fail "the upstream tarball holds debian/"
  cp "$tarball" "$work/$orig"
  git -C "$source_dir" archive HEAD debian | tar -x -C "$src"
}

# no_warnings LOG: the build that LOG records had no compiler warning (CMake's one on the
# variables debhelper sets for every package is not ours).
no_warnings() {
  warnings=$(grep -A3 ': warning: ' "$1" || true)
  [ -z "$warnings" ] || fail "the build warns: $warnings"
}

# keep_packages DIR: the packages built in $work, in DIR (emptied first).
keep_packages() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$work"/*.deb "$1/"
}
