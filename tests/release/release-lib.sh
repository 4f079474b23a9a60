# Helpers for the release archive's scripts, on top of tests/e2e/lib.sh.

# Unpacks NAME.zip from the build folder (made there by the release_package
# test) into a fresh folder outside the build and source trees, as a user
# would; prints the folder the archive's files are in.
release_unpack() {
  local name=$1 archive="$BUILD_DIR/$1.zip" target="$E2E_DIR/unpacked"
  [ -f "$archive" ] || e2e_fail "no archive $archive"
  case "$target/" in
    "$BUILD_DIR"/* | "$e2e_root"/*) e2e_fail "$target is inside the build or source folder" ;;
  esac
  mkdir "$target" && (cd "$target" && cmake -E tar xf "$archive") || e2e_fail "could not unpack $archive"
  echo "$target/$name"
}
