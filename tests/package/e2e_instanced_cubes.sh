#!/usr/bin/env bash
# The instanced-cubes example, built against the framework by
# package_example_build, driven from outside on a 999x701 screen.
# Case "picture-and-mouse": the framebuffer object's picture lies inside the
# dark frame, every corner cube of the grid shows its own tint, the picture
# stays still without input and when the mouse moves with no button held; a
# drag to the right turns the view (the cubes' right faces go out of sight)
# and leaves it still once released; the wheel turned away from the user
# brings the cubes nearer; turned further, where a cube stands in front of
# its neighbour on the screen, the nearer one is seen (the depth buffer
# works); the cube shader edited while it runs (a Debug build rebuilds the
# program), the grid is drawn as before in the new tint, through the camera's
# uniform block and with its GridSize, which the scene sets again; F12 saves
# screenshot.png beside the program with the very pixels of the window's
# client area on the screen; Escape exits with 0. This case runs a copy of
# the scene, whose shader it edits. Case "version-boundary": on a driver limited
# to OpenGL 3.1 the scene starts and draws, on one limited to 3.0 the message
# box says what the scene needs and dismissing it exits 1. Case "resize": the
# window (resizable in this Debug build, as its hints to a window manager
# say) made wider only, then taller only, then smaller both ways, the
# picture fills the new size inside its frame each time.
# ORVANTA_BIN is the folder of instanced_cubes.exe and its Shaders/.
set -u
. "$(dirname "$0")/../e2e/lib.sh"

caption="Instanced cubes"
# Client area of a 999x701 screen: 499x350 at (250, 175); the picture sits
# inside a frame of 16 pixels, its middle at the window's.
left=250 top=175 width=499 height=350 frame=16
picture="$((width - 2 * frame))x$((height - 2 * frame))+$((left + frame))+$((top + frame))"
frame_colour="31 31 36"        # the window's clear colour (0.12, 0.12, 0.14)
background="217 224 235"       # the framebuffer object's clear colour (0.85, 0.88, 0.92)

# The colour of a face of the cube in grid cell COLUMN ROW (0 to 4, from the
# lower left) whose normal is N: the cell's tint (its blue BLUE, 0.7 unless
# given) times the face's light, as cubes.vert and cubes.frag compute them.
face_colour() {
  awk -v column="$1" -v row="$2" -v nx="$3" -v ny="$4" -v nz="$5" -v b="${6:-0.7}" 'BEGIN {
    lx = 0.4; ly = 0.7; lz = 1.0; norm = sqrt(lx * lx + ly * ly + lz * lz)
    facing = (nx * lx + ny * ly + nz * lz) / norm
    light = 0.35 + 0.65 * (facing > 0 ? facing : 0)
    r = 0.25 + 0.75 * column / 4; g = 0.25 + 0.75 * row / 4
    printf "%d %d %d\n", 255 * r * light + 0.5, 255 * g * light + 0.5, 255 * b * light + 0.5
  }'
}

# How many pixels of the picture in PNG (or of the part GEOMETRY of the
# screen) have colour "R G B" (within 2 a channel).
colour_count() {
  convert "$1" -crop "${3:-$picture}" +repage -format %c histogram:info:- |
    awk -v want="$2" 'BEGIN { split(want, w, " ") }
      {
        count = $1; sub(":", "", count)
        if (!match($0, /\(([0-9]+),([0-9]+),([0-9]+)/)) next
        split(substr($0, RSTART + 1, RLENGTH - 1), c, ",")
        near = 1
        for (i = 1; i <= 3; i++) { d = c[i] - w[i]; if (d < -2 || d > 2) near = 0 }
        if (near) total += count
      }
      END { print total + 0 }'
}

expect_pixel() {
  local label=$1 x=$2 y=$3 want=$4 colour
  colour=$(e2e_pixel "$E2E_DIR/$5" "$x" "$y")
  e2e_color_near "$colour" "$want" 3 || e2e_fail "$label at ($x, $y) is $colour, not $want"
}

centre_cube_shown() {
  e2e_screenshot "$E2E_DIR/first.png"
  e2e_color_near "$(e2e_pixel "$E2E_DIR/first.png" 499 350)" "$(face_colour 2 2 0 0 1)" 3
}

# The picture after a frame begun after the call, into NAME.png.
shot_after_frame() {
  e2e_wait_new_frame || e2e_fail "no frame drawn ($1)"
  e2e_screenshot "$E2E_DIR/$1.png"
}

# Holds the left button down for a frame, moves the pointer DX to the right
# in STEPS steps (4 unless given) with a frame between them, and releases it
# for a frame, which then shows the view the drag turned to.
drag_right() {
  local steps=${2:-4} step
  xdotool mousedown 1
  e2e_wait_new_frame || e2e_fail "no frame with the button down"
  for ((step = 0; step < steps; step++)); do
    xdotool mousemove_relative -- $(($1 / steps)) 0
    e2e_wait_new_frame || e2e_fail "no frame during the drag"
  done
  xdotool mouseup 1
  e2e_wait_new_frame || e2e_fail "no frame after the drag"
}

picture_and_mouse() {
  local copy="$E2E_DIR/copy"
  mkdir -p "$copy" && cp "$ORVANTA_BIN/instanced_cubes.exe" "$copy/" && cp -r "$ORVANTA_BIN/Shaders" "$copy/" ||
    e2e_fail "could not copy the scene"
  # The picture changes only with input: Wine's frame-rate reports tell the frames.
  ORVANTA_BIN=$copy WINEDEBUG=+fps e2e_start instanced_cubes.exe
  e2e_wait_window "$caption" >/dev/null || e2e_fail "no window captioned $caption"
  e2e_poll 60 centre_cube_shown || e2e_fail "the middle of the window never showed the middle cube's front face"
  shot_after_frame still

  local x y
  for point in "$left $top" "$((left + width - 1)) $((top + height - 1))" "$((left + frame / 2)) 350"; do
    read -r x y <<<"$point"
    expect_pixel "the frame" "$x" "$y" "$frame_colour" still.png
  done
  expect_pixel "the picture's corner" $((left + frame + 4)) $((top + frame + 4)) "$background" still.png
  local corner count
  for corner in "0 0" "4 0" "0 4" "4 4"; do
    count=$(colour_count "$E2E_DIR/still.png" "$(face_colour $corner 0 0 1)")
    [ "$count" -ge 50 ] || e2e_fail "the front of the cube in cell $corner covers $count pixels, not 50 or more"
  done
  # Two pictures each taken after a frame: the poll's own shot may have caught
  # the first frame while its rows were still landing on the screen.
  shot_after_frame still-again
  e2e_same_picture "$E2E_DIR/still.png" "$E2E_DIR/still-again.png" || e2e_fail "the picture changed without input"

  xdotool mousemove 499 350 mousemove 560 380
  shot_after_frame moved
  e2e_same_picture "$E2E_DIR/still.png" "$E2E_DIR/moved.png" ||
    e2e_fail "the picture changed when the mouse moved with no button held"

  local right_face before
  right_face=$(face_colour 2 2 1 0 0)
  before=$(colour_count "$E2E_DIR/moved.png" "$right_face")
  [ "$before" -ge 50 ] || e2e_fail "the middle cube's right face covers $before pixels before the drag"
  # 80 pixels at 0.4 degrees a pixel turn the camera from 30 degrees right of
  # the cubes to 2 degrees left of them.
  drag_right 80
  shot_after_frame dragged
  e2e_same_picture "$E2E_DIR/moved.png" "$E2E_DIR/dragged.png" && e2e_fail "dragging did not change the picture"
  count=$(colour_count "$E2E_DIR/dragged.png" "$right_face")
  [ "$count" -lt 5 ] || e2e_fail "after the drag the middle cube's right face still covers $count pixels"
  shot_after_frame released
  e2e_same_picture "$E2E_DIR/dragged.png" "$E2E_DIR/released.png" ||
    e2e_fail "the view went on turning after the button was released"

  local front
  front=$(face_colour 2 2 0 0 1)
  before=$(colour_count "$E2E_DIR/released.png" "$front")
  # Button 4 is the wheel turned away from the user: three notches bring the
  # camera to 0.9^3 of its distance, the cube's front grows by about 1.9.
  xdotool click --repeat 3 --delay 50 4
  shot_after_frame zoomed
  count=$(colour_count "$E2E_DIR/zoomed.png" "$front")
  [ "$count" -ge $((before * 3 / 2)) ] ||
    e2e_fail "after three notches the middle cube's front covers $count pixels, not 1.5 times $before or more"

  # 168 pixels more turn the camera to 69 degrees left of the cubes: each
  # cube of the left column stands in front of its right neighbour, whose
  # left face it hides in part. Without depth the neighbour, drawn later,
  # would cover the nearer cube's front instead. The drag starts left of
  # the middle, so that the pointer stays over the window.
  xdotool mousemove 400 350
  drag_right 168 1
  e2e_screenshot "$E2E_DIR/turned.png"
  local row near behind
  local -A fronts
  for row in 2 3; do
    near=$(colour_count "$E2E_DIR/turned.png" "$(face_colour 0 "$row" 0 0 1)")
    behind=$(colour_count "$E2E_DIR/turned.png" "$(face_colour 1 "$row" -1 0 0)")
    [ "$near" -gt "$behind" ] ||
      e2e_fail "row $row: the nearer cube's front covers $near pixels, the left face behind it $behind"
    fronts[$row]=$near
  done

  # sed writes the edited file anew and renames it over the old one, as
  # editors save.
  sed -i 's/, 0\.7);/, 0.2);/' "$copy/Shaders/cubes.vert"
  e2e_wait_log '^Shaders/cubes\.vert, Shaders/cubes\.frag: rebuilt' || e2e_fail "the edited cube shader was not rebuilt"
  shot_after_frame rebuilt
  for row in 2 3; do
    count=$(colour_count "$E2E_DIR/rebuilt.png" "$(face_colour 0 "$row" 0 0 1 0.2)")
    [ "$count" -ge $((fronts[$row] * 9 / 10)) ] ||
      e2e_fail "rebuilt: row $row's nearer front covers $count pixels in the new tint, ${fronts[$row]} before"
    count=$(colour_count "$E2E_DIR/rebuilt.png" "$(face_colour 0 "$row" 0 0 1)")
    [ "$count" -eq 0 ] || e2e_fail "rebuilt: $count pixels keep the old tint of row $row's nearer front"
  done

  e2e_expect_screenshot F12 "$copy/screenshot.png" "$left $top $width $height"

  e2e_press Escape
  e2e_expect_exit 0 instanced_cubes.exe "after Escape"
}

version_boundary() {
  local version expected
  # driver's version | the box's text ("": none, the scene draws)
  while IFS='|' read -r version expected; do
    WINEDEBUG=+msgbox,+fps MESA_GL_VERSION_OVERRIDE=$version e2e_start instanced_cubes.exe
    if [ -z "$expected" ]; then
      e2e_wait_window "$caption" >/dev/null || e2e_fail "OpenGL $version: no window captioned $caption"
      e2e_poll 60 centre_cube_shown || e2e_fail "OpenGL $version: the middle cube was never drawn"
      e2e_press Escape
      e2e_expect_exit 0 instanced_cubes.exe "OpenGL $version, after Escape"
    else
      e2e_wait_log 'trace:msgbox:MSGBOX_OnInit' || e2e_fail "OpenGL $version: no message box"
      [ "$(e2e_msgbox_texts)" = "$expected" ] ||
        e2e_fail "OpenGL $version: message box text: '$(e2e_msgbox_texts)'"
      e2e_dismiss_box "GL3Application Unhandled Exception" || e2e_fail "OpenGL $version: no box to dismiss"
      e2e_expect_exit 1 instanced_cubes.exe "OpenGL $version, after the box"
    fi
  done <<'CASES'
3.1|
3.0|This scene needs OpenGL 3.1 or newer; the driver gave OpenGL 3.0.
CASES
}

# The window's client area as "X Y WIDTH HEIGHT": Wine's X window holds it
# and a client edge of 2 pixels around it.
client_geometry() {
  local x y w h
  read -r x y w h <<<"$(e2e_window_geometry "$1")"
  echo "$((x + 2)) $((y + 2)) $((w - 4)) $((h - 4))"
}

client_size_is() {
  local x y w h
  read -r x y w h <<<"$(client_geometry "$1")"
  [ "$w $h" = "$2" ]
}

# A strip of the screen as a crop geometry: X Y WIDTH HEIGHT.
strip() {
  echo "${3}x${4}+${1}+${2}"
}

# After the picture has taken the client area X Y W H: its corners are the
# picture's background and the frame lies around it; the two pixels inside
# each of its edges hold no frame-coloured and no unpainted (black) pixel.
expect_picture_fills() {
  local x=$1 y=$2 w=$3 h=$4 label=$5 shot=$6
  local px=$((x + frame)) py=$((y + frame)) pw=$((w - 2 * frame)) ph=$((h - 2 * frame))
  local edge colour
  expect_pixel "$label: the picture's top left" $((px + 2)) $((py + 2)) "$background" "$shot"
  expect_pixel "$label: the picture's top right" $((px + pw - 3)) $((py + 2)) "$background" "$shot"
  expect_pixel "$label: the picture's bottom left" $((px + 2)) $((py + ph - 3)) "$background" "$shot"
  expect_pixel "$label: the picture's bottom right" $((px + pw - 3)) $((py + ph - 3)) "$background" "$shot"
  expect_pixel "$label: the frame right of the picture" $((px + pw + 2)) $((py + ph / 2)) "$frame_colour" \
    "$shot"
  expect_pixel "$label: the frame below the picture" $((px + pw / 2)) $((py + ph + 2)) "$frame_colour" "$shot"
  for edge in "$(strip $px $py $pw 2)" "$(strip $px $((py + ph - 2)) $pw 2)" \
              "$(strip $px $py 2 $ph)" "$(strip $((px + pw - 2)) $py 2 $ph)"; do
    for colour in "$frame_colour" "0 0 0"; do
      [ "$(colour_count "$E2E_DIR/$shot" "$colour" "$edge")" -eq 0 ] ||
        e2e_fail "$label: the picture's edge $edge has pixels of colour $colour"
    done
  done
}

# Without a window manager nothing lets a user drag the window's border, but
# Wine follows its X window's size: xdotool resizes that, and Wine gives the
# window the new size and the scene a WM_SIZE, as a resize by the user would
# (Wine does so for a window without a sizing border too: its hints only ask
# a window manager to keep that one's size).
resize() {
  WINEDEBUG=+fps e2e_start instanced_cubes.exe
  local window x y w h size
  window=$(e2e_wait_window "$caption") || e2e_fail "no window captioned $caption"
  e2e_poll 60 centre_cube_shown || e2e_fail "the middle of the window never showed the middle cube's front face"
  e2e_window_resizable "$window" || e2e_fail "the Debug build's window does not say it is resizable"
  # client size | what changes
  while IFS='|' read -r size label; do
    read -r w h <<<"$size"
    xdotool windowsize "$window" $((w + 4)) $((h + 4))
    e2e_poll 30 client_size_is "$window" "$size" ||
      e2e_fail "$label: the client area is $(client_geometry "$window"), not $size"
    shot_after_frame resized
    read -r x y w h <<<"$(client_geometry "$window")"
    expect_picture_fills "$x" "$y" "$w" "$h" "$label" resized.png
  done <<'CASES'
596 350|wider only
596 420|taller only
401 280|smaller both ways
CASES
  e2e_press Escape
  e2e_expect_exit 0 instanced_cubes.exe "after Escape"
}

e2e_begin 999x701
case "${1:-}" in
  picture-and-mouse) picture_and_mouse ;;
  version-boundary) version_boundary ;;
  resize) resize ;;
  *) e2e_fail "unknown case '${1:-}'" ;;
esac
echo "PASS: instanced cubes $1"
