# Helpers for the scene's end-to-end scripts, on top of tests/e2e/lib.sh.
# The window is the 499x350 client area centred on a 999x701 screen.

scene_blue="76 128 230"
scene_centre_x=499
scene_centre_y=350

scene_cube_shown() {
  e2e_screenshot "$1"
  e2e_color_near "$(e2e_pixel "$1" 260 185)" "$scene_blue" &&
    ! e2e_color_near "$(e2e_pixel "$1" "$scene_centre_x" "$scene_centre_y")" "$scene_blue" 60
}

# Waits until a screenshot shows a drawn frame (the background in the
# window's corner) with something else in its middle; the last screenshot
# stays in FILE.
scene_wait_for_cube() {
  e2e_poll "$2" scene_cube_shown "$1"
}

# Standard deviation of the grey levels (0-255) in the middle of the face.
scene_face_variation() {
  convert "$1" -crop 30x30+$((scene_centre_x - 15))+$((scene_centre_y - 15)) +repage \
    -colorspace gray -format '%[fx:int(255*standard_deviation+0.5)]' info:
}

# Pixels of the window whose red channel exceeds the background's by far:
# the parts of the cube that the spotlight lights.
scene_lit_pixels() {
  convert "$1" -crop 499x350+250+175 +repage -channel R -separate +channel -threshold 40% \
    -format '%[fx:int(w*h*mean+0.5)]' info:
}

scene_has_geometry() {
  [ "$(e2e_window_geometry "$1")" = "$2" ]
}

# Presses Alt+Enter in WINDOW and fails, naming WHAT, unless the window
# comes to the geometry "X Y WIDTH HEIGHT" within 30 s.
scene_alt_enter_to() {
  local window=$1 expected=$2 what=$3
  e2e_press alt+Return
  e2e_poll 30 scene_has_geometry "$window" "$expected" ||
    e2e_fail "$what: window at $(e2e_window_geometry "$window"), expected $expected"
}

# Copies Orvanta.exe (or PROGRAM of the build's bin folder) and its Content/
# into the folder DIR, to break or change a content file there without
# touching the build's own.
scene_copy_program() {
  mkdir -p "$1" && cp "$ORVANTA_BIN/${2:-Orvanta.exe}" "$1/" && cp -r "$ORVANTA_BIN/Content" "$1/"
}
