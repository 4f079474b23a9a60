#!/usr/bin/env bash
# Orvanta.exe on a 999x701 screen, switched to full screen and back with
# Alt+Enter: each time the turning cube is drawn where the projection puts it,
# in the middle of what the window covers and at the size that follows from
# its width, not at the window's old size in a corner.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/scene-lib.sh"

# The projection's horizontal field of view is 90 degrees and its pixels are
# square, so sizes go by half the width, W: over the middle the turning cube
# reaches from 0.143 W (face on) to 0.152 W (edge on) above and below, and
# never more than 0.180 W to either side.
inside_height() { echo $(($1 * 13 / 100)); }
outside_height() { echo $(($1 * 17 / 100)); }
outside_width() { echo $(($1 * 20 / 100)); }

# The last point that did not match, for the failure message.
mismatch=""

# True when a screenshot shows the cube over the middle of the area
# X Y WIDTH HEIGHT and the background just beyond the silhouette's reach.
cube_as_projected() {
  local shot=$1 x=$2 y=$3 width=$4 height=$5
  local cx=$((x + width / 2)) cy=$((y + height / 2)) half=$((width / 2))
  local inside outside_y outside_x point colour
  inside=$(inside_height "$half")
  outside_y=$(outside_height "$half")
  outside_x=$(outside_width "$half")
  e2e_screenshot "$shot"
  for point in "$cx $cy" "$cx $((cy - inside))" "$cx $((cy + inside))"; do
    colour=$(e2e_pixel "$shot" $point)
    mismatch="($point) is $colour, background where the cube should be"
    e2e_color_near "$colour" "$scene_blue" 60 && return 1
  done
  for point in "$cx $((cy - outside_y))" "$cx $((cy + outside_y))" "$((cx - outside_x)) $cy" "$((cx + outside_x)) $cy"; do
    colour=$(e2e_pixel "$shot" $point)
    mismatch="($point) is $colour, not background beyond the cube's reach"
    e2e_color_near "$colour" "$scene_blue" || return 1
  done
}

expect_cube_as_projected() {
  local label=$1
  shift
  e2e_poll 60 cube_as_projected "$E2E_DIR/$label.png" "$@" ||
    e2e_fail "$label: the cube is not drawn in the middle of $* at its projected size: $mismatch"
  echo "ok: $label"
}

e2e_begin 999x701
e2e_start Orvanta.exe
window=$(e2e_wait_window Orvanta) || e2e_fail "no window captioned Orvanta"
read -r window_x window_y window_width window_height <<<"$(e2e_window_geometry "$window")"
scene_wait_for_cube "$E2E_DIR/start.png" 30 || e2e_fail "the cube never appeared in the middle of the window"
expect_cube_as_projected window "$window_x" "$window_y" "$window_width" "$window_height"

scene_alt_enter_to "$window" "0 0 999 701" "Alt+Enter"
expect_cube_as_projected full-screen 0 0 999 701

scene_alt_enter_to "$window" "$window_x $window_y $window_width $window_height" "second Alt+Enter"
expect_cube_as_projected back-in-the-window "$window_x" "$window_y" "$window_width" "$window_height"

e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
echo "PASS: full-screen picture"
