#!/usr/bin/env bash
# DLLs named opengl32.dll and gdiplus.dll lying beside the unpacked
# Orvanta.exe are never loaded. Windows looks for a DLL in the program's own
# folder first, unless it is one of its KnownDLLs; Wine does so for these two
# names when told "n,b" for them. The planted DLLs leave a marker file when
# loaded: a control program that loads both by name beside them must leave
# both markers, so the search order is in force; Orvanta.exe beside them must
# leave none, draw its cube and exit 0 on Escape.
# Arguments: the archive's name without ".zip", the folder of the planted DLLs.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1 planted=$2
dlls=(opengl32.dll gdiplus.dll)
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;opengl32,gdiplus=n,b"

# Plants the DLLs into FOLDER.
plant() {
  local dll
  for dll in "${dlls[@]}"; do
    cp "$planted/$dll" "$1/" || e2e_fail "could not plant $dll in $1"
  done
}

# The planted DLLs that have been loaded from FOLDER, one a line.
loaded_from() {
  local dll
  for dll in "${dlls[@]}"; do
    [ -e "$1/$dll.loaded" ] && echo "$dll"
  done
}

control="$E2E_DIR/control"
mkdir "$control" && cp "$ORVANTA_BIN/load_by_name.exe" "$control/" || e2e_fail "could not make $control"
plant "$control"
(cd "$control" && wine load_by_name.exe "${dlls[@]}") >"$E2E_DIR/control.log" 2>&1
[ "$(loaded_from "$control" | wc -l)" -eq ${#dlls[@]} ] ||
  e2e_fail "the control program did not load the planted DLLs by name, so the search order is not Windows'; it printed: $(cat "$E2E_DIR/control.log")"

plant "$unpacked"
planted_loaded() {
  [ -n "$(loaded_from "$unpacked")" ]
}
started_or_planted_loaded() {
  e2e_window_shown Orvanta || planted_loaded
}
ORVANTA_BIN=$unpacked
e2e_start Orvanta.exe
e2e_poll 60 started_or_planted_loaded || e2e_fail "the program showed no window captioned Orvanta"
planted_loaded && e2e_fail "Orvanta.exe loaded the planted $(loaded_from "$unpacked" | paste -sd ' ')"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "the program never drew its cube"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
planted_loaded && e2e_fail "Orvanta.exe loaded the planted $(loaded_from "$unpacked" | paste -sd ' ')"
echo "PASS: ${dlls[*]} planted beside the unpacked Orvanta.exe were not loaded; the cube was drawn"
