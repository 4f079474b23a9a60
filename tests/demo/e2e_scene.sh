#!/usr/bin/env bash
# Orvanta.exe driven from outside on a 999x701 screen: its window hints that
# it keeps its size (it has no sizing border); the lit, textured cube appears
# and turns; Space pauses and resumes; Up brings the light nearer (the
# lit spot shrinks) and Down takes it farther (it grows); Alt+Enter switches
# to full screen and back; Escape exits with 0 and leaves nothing running.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/scene-lib.sh"

e2e_begin 999x701
# Wine's frame-rate reports tell frames apart while the picture stands still.
WINEDEBUG=+fps e2e_start Orvanta.exe
window=$(e2e_wait_window Orvanta) || e2e_fail "no window captioned Orvanta"
read -r window_x window_y window_width window_height <<<"$(e2e_window_geometry "$window")"
e2e_window_resizable "$window" && e2e_fail "the window says it is resizable: it has no sizing border"
shot="$E2E_DIR/shot.png"

# The cube: its centre is lit and not the background, its face is textured.
scene_wait_for_cube "$shot" 60 || e2e_fail "the cube never appeared in the middle of the window"
centre=$(e2e_pixel "$shot" "$scene_centre_x" "$scene_centre_y")
e2e_color_near "$centre" "$scene_blue" 60 && e2e_fail "the centre of the window is background blue: $centre"
variation=$(scene_face_variation "$shot")
[ "$variation" -ge 12 ] || e2e_fail "the cube's face looks untextured (grey-level deviation $variation)"

# Turning: later frames differ; paused, they are identical.
e2e_wait_picture_change || e2e_fail "the cube does not turn"
e2e_press space
e2e_screenshot "$E2E_DIR/paused-1.png"
e2e_wait_new_frame || e2e_fail "no frame drawn while paused"
e2e_screenshot "$E2E_DIR/paused-2.png"
e2e_same_picture "$E2E_DIR/paused-1.png" "$E2E_DIR/paused-2.png" || e2e_fail "Space did not pause the cube"

# The spotlight, with the cube still paused: nearer, the lit spot shrinks;
# back where it was, it grows to the very same picture.
lit_at_4=$(scene_lit_pixels "$E2E_DIR/paused-2.png")
e2e_press Up Up Up
e2e_screenshot "$E2E_DIR/light-2.5.png"
lit_at_2_5=$(scene_lit_pixels "$E2E_DIR/light-2.5.png")
e2e_press Down Down Down
e2e_screenshot "$E2E_DIR/light-4.png"
lit_again_at_4=$(scene_lit_pixels "$E2E_DIR/light-4.png")
echo "lit pixels with the light at z = 4: $lit_at_4, after Up x3: $lit_at_2_5, after Down x3: $lit_again_at_4"
[ "$lit_at_2_5" -lt "$lit_at_4" ] || e2e_fail "Up did not shrink the lit spot ($lit_at_4 -> $lit_at_2_5 pixels)"
[ "$lit_again_at_4" -gt "$lit_at_2_5" ] || e2e_fail "Down did not grow the lit spot ($lit_at_2_5 -> $lit_again_at_4 pixels)"
e2e_same_picture "$E2E_DIR/paused-2.png" "$E2E_DIR/light-4.png" ||
  e2e_fail "three Ups and three Downs did not bring the light back where it was"

e2e_press space
e2e_screenshot "$E2E_DIR/resumed-1.png"
e2e_wait_new_frame || e2e_fail "no frame drawn after resuming"
e2e_screenshot "$E2E_DIR/resumed-2.png"
e2e_same_picture "$E2E_DIR/resumed-1.png" "$E2E_DIR/resumed-2.png" && e2e_fail "Space did not resume the turning"

# Full screen covers the whole screen; the second Alt+Enter puts the window back.
scene_alt_enter_to "$window" "0 0 999 701" "Alt+Enter"
# The frames drawn by now came after the switch.
e2e_wait_new_frame || e2e_fail "no frame drawn in full screen"
e2e_screenshot "$shot"
for corner in "0 0" "998 0" "0 700" "998 700"; do
  colour=$(e2e_pixel "$shot" $corner)
  e2e_color_near "$colour" "$scene_blue" || e2e_fail "full screen: ($corner) is $colour, not background"
done
scene_alt_enter_to "$window" "$window_x $window_y $window_width $window_height" "second Alt+Enter"

e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
echo "PASS: scene"
