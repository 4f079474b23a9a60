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

# Copies the DLL PLANTED into FOLDER as NAME.dll for each NAME.
release_plant() {
  local planted=$1 folder=$2 name
  shift 2
  for name in "$@"; do
    cp "$planted" "$folder/$name.dll" || e2e_fail "could not plant $name.dll in $folder"
  done
}

# The DLLs planted in FOLDER as NAME.dll that a process has loaded (each
# leaves NAME.dll.loaded beside itself), one a line.
release_loaded_from() {
  local folder=$1 name
  shift
  for name in "$@"; do
    [ -e "$folder/$name.dll.loaded" ] && echo "$name.dll"
  done
  return 0
}

# Emulates Windows' search order for the DLLs NAME... (Wine then looks for
# them in the program's folder first), and fails unless it is in force: the
# control program load_by_name.exe, beside the DLL PLANTED under each name,
# must load every one of them by name.
release_windows_search_order() {
  local planted=$1 control="$E2E_DIR/control" missing
  shift
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "$*")=n,b"
  mkdir "$control" && cp "$ORVANTA_BIN/load_by_name.exe" "$control/" || e2e_fail "could not make $control"
  release_plant "$planted" "$control" "$@"
  (cd "$control" && wine load_by_name.exe "${@/%/.dll}") >"$E2E_DIR/control.log" 2>&1
  missing=$(comm -23 <(printf '%s.dll\n' "$@" | sort) <(release_loaded_from "$control" "$@" | sort))
  [ -z "$missing" ] ||
    e2e_fail "the control program did not load the planted $(paste -sd ' ' <<<"$missing") by name, so the search order is not Windows'; it printed: $(cat "$E2E_DIR/control.log")"
}
