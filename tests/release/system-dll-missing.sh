#!/usr/bin/env bash
# The unpacked Orvanta.exe, when Windows cannot give it opengl32.dll or
# gdiplus.dll from its system folder (Wine told to load neither its own nor
# any other DLL of that name), says which one in the usual box, on standard
# error and to the debugger, and exits 1, before it opens a window, instead of loading one from anywhere else.
# Without uxtheme.dll and msimg32.dll, which it loads ahead for system
# components, it still draws its cube and exits 0 on Escape.
# Argument: the archive's name without ".zip".
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
ORVANTA_BIN=$unpacked
caption="GL3Application Unhandled Exception"
for dll in opengl32 gdiplus; do
  expected="Unable to load $dll.dll from the Windows system folder."
  WINEDEBUG=+msgbox,+debugstr WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$dll=" e2e_start Orvanta.exe
  e2e_dismiss_box "$caption" 60 || e2e_fail "without $dll.dll: no box captioned $caption"
  e2e_expect_exit 1 Orvanta.exe "without $dll.dll"
  [ "$(e2e_msgbox_texts)" = "$expected" ] ||
    e2e_fail "without $dll.dll: the box said \"$(e2e_msgbox_texts)\", not \"$expected\""
  e2e_expect_failure_logged "without $dll.dll"
done
WINEDEBUG=+msgbox WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uxtheme,msimg32=" e2e_start Orvanta.exe
e2e_wait_window Orvanta 60 >/dev/null ||
  e2e_fail "without uxtheme.dll and msimg32.dll: no window; message boxes: $(e2e_msgbox_texts)"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "without uxtheme.dll and msimg32.dll: no cube"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "without uxtheme.dll and msimg32.dll, after Escape"
echo "PASS: without opengl32.dll or gdiplus.dll from the system folder, the program says which and exits 1;"
echo "      without uxtheme.dll and msimg32.dll it runs"
