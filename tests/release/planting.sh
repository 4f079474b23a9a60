#!/usr/bin/env bash
# No DLL lying beside the unpacked Orvanta.exe is loaded at any point of a
# start, neither one that draws the cube and ends on Escape nor one that ends
# in the error box. Windows looks for a DLL in the program's own folder
# first unless it is one of its KnownDLLs; Wine does so for the names it is
# told "n,b" for, and has no KnownDLLs. DLLs are planted under the names of
#  - opengl32.dll and gdiplus.dll, which the program delay-loads;
#  - the system's crypto provider and what it loads (cryptsp, rsaenh,
#    bcrypt, cryptbase, crypt32, msasn1), which a stack guard seeded through
#    CryptAcquireContext would load before WinMain;
#  - the DLLs that Wine's system components load by bare name after WinMain
#    and that are not KnownDLLs on Windows: uxtheme.dll (at window
#    creation), windowscodecs.dll (GDI+ decoding an image) with its
#    load-time import propsys.dll, and msimg32.dll (a load-time import of
#    the common controls, which a message box loads);
#  - ole32, oleaut32 and shlwapi, load-time imports of gdiplus.dll: KnownDLLs
#    on Windows, but here they show where a system DLL's own imports come
#    from, since Wine looks for them beside the program like any other.
# Each planted DLL leaves a marker file when loaded: a control program that
# loads every name beside them must leave every marker, so the search order
# is in force; Orvanta.exe beside them must leave none.
# Arguments: the archive's name without ".zip", the planted DLL.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1 planted=$2
dlls=(opengl32 gdiplus cryptsp rsaenh bcrypt cryptbase crypt32 msasn1 uxtheme windowscodecs propsys msimg32
  ole32 oleaut32 shlwapi)
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
release_windows_search_order "$planted" "${dlls[@]}"
release_plant "$planted" "$unpacked" "${dlls[@]}"
planted_loaded() {
  [ -n "$(release_loaded_from "$unpacked" "${dlls[@]}")" ]
}
expect_none_loaded() {
  planted_loaded && e2e_fail "$1: Orvanta.exe loaded the planted $(release_loaded_from "$unpacked" "${dlls[@]}" | paste -sd ' ')"
  return 0
}
ORVANTA_BIN=$unpacked

started_or_planted_loaded() {
  e2e_window_shown Orvanta || planted_loaded
}
e2e_start Orvanta.exe
e2e_poll 60 started_or_planted_loaded || e2e_fail "the program showed no window captioned Orvanta"
expect_none_loaded "at the start"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "the program never drew its cube"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
expect_none_loaded "drawing the cube"

box_or_planted_loaded() {
  e2e_window_shown "GL3Application Unhandled Exception" || planted_loaded
}
echo "not an image" >"$unpacked/Content/Textures/classic_floor_tile_diffuse.jpg"
e2e_start Orvanta.exe
e2e_poll 60 box_or_planted_loaded || e2e_fail "with a broken texture, the program showed no error box"
expect_none_loaded "with a broken texture"
e2e_dismiss_box "GL3Application Unhandled Exception" || e2e_fail "the error box could not be dismissed"
e2e_expect_exit 1 Orvanta.exe "after the error box"
expect_none_loaded "showing the error box"
echo "PASS: ${dlls[*]} planted beside the unpacked Orvanta.exe were not loaded; the cube and the error box were shown"
