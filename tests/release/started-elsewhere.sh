#!/usr/bin/env bash
# The unpacked Orvanta.exe, in a folder whose name holds characters outside
# any ANSI code page, started from another folder (a shortcut's "Start in",
# a command prompt elsewhere) that holds a Content folder of someone else's
# with broken shaders and a broken texture, reads its own Content: it draws
# its cube and exits 0 on Escape, and shows no message box.
# Argument: the archive's name without ".zip".
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
program="$E2E_DIR/Prüfung ✓ 程序"
mv "$unpacked" "$program" || e2e_fail "could not move the program to $program"

elsewhere="$E2E_DIR/elsewhere"
mkdir -p "$elsewhere/Content/Shaders" "$elsewhere/Content/Textures"
for file in Shaders/phong_spot.vert Shaders/phong_spot.frag Textures/classic_floor_tile_diffuse.jpg; do
  echo "not the program's own $file" >"$elsewhere/Content/$file"
done

ORVANTA_BIN=$program
WINEDEBUG=+msgbox e2e_start_in "$elsewhere" Orvanta.exe
e2e_wait_window Orvanta 60 >/dev/null ||
  e2e_fail "the program showed no window captioned Orvanta; message boxes: $(e2e_msgbox_texts)"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 ||
  e2e_fail "the program never drew its cube; message boxes: $(e2e_msgbox_texts)"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
[ -z "$(e2e_msgbox_texts)" ] || e2e_fail "message boxes were shown: $(e2e_msgbox_texts)"
echo "PASS: started from $elsewhere, $name's Orvanta.exe read its own Content"
