#!/usr/bin/env bash
# The example scene, built against the framework by package_example_build,
# driven from outside on a 999x701 screen: each corner of the triangle shows
# its own colour, its middle the three blended, and around it the scene's
# background fills the window; F12 saves screenshot.png beside the program
# with the very pixels of the window's client area on the screen; Escape
# exits with 0 and leaves nothing running.
# Case "picture" (the default) looks at all of that; case "first-frame" only
# at the middle of the first frame before Escape, which is enough for the
# same scene built by another compiler. ORVANTA_BIN is the folder of
# triangle.exe and its Shaders/.
set -u
. "$(dirname "$0")/../e2e/lib.sh"

background="26 26 38"  # the clear colour (0.1, 0.1, 0.15)
# Client area of a 999x701 screen: 499x350 at (250, 175).
left=250 top=175 width=499 height=350

# The screen pixel of a point given in the triangle's own coordinates (the
# window's centre at 0 0, its top edge at y = 1): x is scaled by height over
# width, as the scene does.
screen_point() {
  awk -v x="$1" -v y="$2" -v left="$left" -v top="$top" -v width="$width" -v height="$height" 'BEGIN {
      x = x * height / width
      printf "%d %d\n", left + (x + 1) / 2 * width, top + (1 - y) / 2 * height
    }'
}

# "x y" a FRACTION of the way from the centre to the corner at ANGLE degrees
# of the circle of radius 0.75 through the corners.
toward_corner() {
  awk -v angle="$1" -v fraction="$2" 'BEGIN {
    a = angle * 3.14159265 / 180
    printf "%f %f\n", 0.75 * fraction * cos(a), 0.75 * fraction * sin(a)
  }'
}

expect_pixel() {
  local label=$1 x=$2 y=$3 want=$4 colour
  colour=$(e2e_pixel "$shot" "$x" "$y")
  e2e_color_near "$colour" "$want" 16 || e2e_fail "$label at ($x, $y) is $colour, not $want"
}

expect_colour() {
  local x y
  read -r x y <<<"$(screen_point $2)"
  expect_pixel "$1" "$x" "$y" "$3"
}

# The screenshot may catch the first frame while it is still being put on
# the screen, its rows landing one after another; once the middle and the
# top and bottom rows show it, all of it has landed (later frames are the same).
first_frame_landed() {
  e2e_screenshot "$shot"
  read -r x y <<<"$(screen_point 0 0)"
  e2e_color_near "$(e2e_pixel "$shot" "$x" "$y")" "85 85 85" 16 &&
    e2e_color_near "$(e2e_pixel "$shot" "$left" "$top")" "$background" 16 &&
    e2e_color_near "$(e2e_pixel "$shot" "$left" $((top + height - 1)))" "$background" 16
}

e2e_begin 999x701
e2e_start triangle.exe
e2e_wait_window Triangle >/dev/null || e2e_fail "no window captioned Triangle"
shot="$E2E_DIR/shot.png"
e2e_poll 60 first_frame_landed || e2e_fail "the window never showed the three colours blended in its middle"

# Most of the way to each corner, that corner's colour dominates: 13/15 of it,
# 1/15 of each of the other two.
expect_picture() {
  for corner in "red 90 221 17 17" "green 210 17 221 17" "blue 330 17 17 221"; do
    read -r name angle r g b <<<"$corner"
    expect_colour "near the $name corner" "$(toward_corner "$angle" 0.8)" "$r $g $b"
    # Past the corner, and past the middle of the edge across from it, lies the background.
    expect_colour "beyond the $name corner" "$(toward_corner "$angle" 1.2)" "$background"
    expect_colour "beyond the edge across from the $name corner" "$(toward_corner "$angle" -0.7)" "$background"
  done
  for corner in "$left $top" "$((left + width - 1)) $top" "$left $((top + height - 1))" \
    "$((left + width - 1)) $((top + height - 1))"; do
    expect_pixel "the window's corner" $corner "$background"
  done
}
case "${1:-picture}" in
  picture)
    expect_picture
    e2e_expect_screenshot F12 "$ORVANTA_BIN/screenshot.png" "$left $top $width $height"
    ;;
  first-frame) ;;
  *) e2e_fail "unknown case '$1'" ;;
esac

e2e_press Escape
e2e_expect_exit 0 triangle.exe "after Escape"
echo "PASS: example scene"
