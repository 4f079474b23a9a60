#!/usr/bin/env bash
# The program's Debug build (orvanta_debug_build.exe: demo/main.cpp with
# ORVANTA_DEBUG_BUILD) run from a copy of its own, its fragment shader edited
# while it runs, the cube paused so that pictures can be compared:
#  - a different output colour: the next pictures show it;
#  - a syntax error: the picture stays, a line names the file and the line,
#    no message box;
#  - the shader as it was: the first picture again, textured, lit as before
#    (the scene's hook set its uniforms again);
#  - saved in two writes 200 ms apart, and saved by writing a new file and
#    renaming it over the old: each ends with the new program.
# No box at any time; Escape then exits with 0.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/scene-lib.sh"

program=orvanta_debug_build.exe
e2e_begin 999x701
copy="$E2E_DIR/copy"
scene_copy_program "$copy" "$program" || e2e_fail "could not copy the program"
shader="$copy/Content/Shaders/phong_spot.frag"
original=$(cat "$shader")
magenta="255 0 255"
# The same shader with its last line's colour replaced by magenta.
magenta_shader=$(sed 's/^\( *fragmentColor = \).*;$/\1vec4(1.0, 0.0, 1.0, 1.0);/' <<<"$original")
# A line that is not GLSL, two lines into main.
error_line=$(( $(grep -n '^void main' <<<"$original" | cut -d: -f1) + 2 ))
broken_shader=$(awk -v at="$error_line" 'NR == at { print "    vec4 broken = ;" } { print }' <<<"$original")

# Waits until the screen is the picture PNG; the last screenshot stays in now.png.
shows_picture() {
  e2e_screenshot "$E2E_DIR/now.png" && e2e_same_picture "$E2E_DIR/now.png" "$1"
}
shows_magenta_centre() {
  e2e_screenshot "$E2E_DIR/now.png" &&
    e2e_color_near "$(e2e_pixel "$E2E_DIR/now.png" "$scene_centre_x" "$scene_centre_y")" "$magenta" 2
}
no_box_shown() {
  ! e2e_window_shown "GL3Application Unhandled Exception" && [ -z "$(e2e_msgbox_texts)" ] ||
    e2e_fail "$1: a message box: $(e2e_msgbox_texts)"
  e2e_program_ended && e2e_fail "$1: the program ended"
  return 0
}

ORVANTA_BIN=$copy WINEDEBUG=+fps,+msgbox e2e_start "$program"
e2e_wait_window Orvanta >/dev/null || e2e_fail "no window captioned Orvanta"
scene_wait_for_cube "$E2E_DIR/first.png" 60 || e2e_fail "the cube never appeared"
e2e_press space
e2e_wait_new_frame || e2e_fail "no frame drawn once paused"
e2e_screenshot "$E2E_DIR/lit.png"

printf '%s\n' "$magenta_shader" >"$shader"
e2e_poll 60 shows_magenta_centre || e2e_fail "the colour edit never showed"
e2e_wait_new_frame || e2e_fail "no frame drawn after the colour edit"
e2e_screenshot "$E2E_DIR/magenta.png"

printf '%s\n' "$broken_shader" >"$shader"
place="Content/Shaders/phong_spot.frag:$error_line: error: "
e2e_wait_log "^$place" || e2e_fail "no line that begins with '$place'"
e2e_wait_new_frame || e2e_fail "no frame drawn after the syntax error"
e2e_screenshot "$E2E_DIR/after-error.png"
e2e_same_picture "$E2E_DIR/magenta.png" "$E2E_DIR/after-error.png" || e2e_fail "the picture changed after the syntax error"
no_box_shown "after the syntax error"

printf '%s\n' "$original" >"$shader"
e2e_poll 60 shows_picture "$E2E_DIR/lit.png" || e2e_fail "the shader as it was did not bring the first picture back"
variation=$(scene_face_variation "$E2E_DIR/now.png")
[ "$variation" -ge 12 ] || e2e_fail "the cube's face looks untextured (grey-level deviation $variation)"

half=$(( ${#magenta_shader} / 2 ))
printf '%s' "${magenta_shader:0:half}" >"$shader"
sleep 0.2
printf '%s\n' "${magenta_shader:half}" >>"$shader"
e2e_poll 60 shows_picture "$E2E_DIR/magenta.png" || e2e_fail "the save in two writes did not end with its program"
no_box_shown "after the save in two writes"

printf '%s\n' "$original" >"$shader.saving"
mv "$shader.saving" "$shader"
e2e_poll 60 shows_picture "$E2E_DIR/lit.png" || e2e_fail "the save by renaming did not end with its program"
no_box_shown "after the save by renaming"

e2e_press Escape
e2e_expect_exit 0 "$program" "after Escape"
echo "PASS: shader reload"
