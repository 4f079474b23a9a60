#!/usr/bin/env bash
# The framework's default scene driven from outside: blue_window.exe on a
# 999x701 screen. Case "runs": the blue client area sits where it should,
# closing the window exits 0 and nothing is left running. Case
# "context-failure": with the driver limited to OpenGL 2.1 the message box
# shows the context failure, standard error and the debugger got the same
# text, and dismissing the box exits 1. Case "asked-size": client sizes asked
# for, measured on the screen.
set -u
. "$(dirname "$0")/lib.sh"

blue="76 128 230"
# Client area of a 999x701 screen: 499x350 at (250, 175).
left=250 top=175 right=748 bottom=524

centre_is_blue() {
  e2e_screenshot "$E2E_DIR/shot.png"
  e2e_color_near "$(e2e_pixel "$E2E_DIR/shot.png" 499 350)" "$blue"
}

runs() {
  # The picture never changes: Wine's frame-rate reports tell the frames.
  WINEDEBUG=+fps e2e_start blue_window.exe
  window=$(e2e_wait_window Orvanta) || e2e_fail "no window captioned Orvanta"
  e2e_poll 60 centre_is_blue || e2e_fail "the window never turned blue"
  # A whole frame drawn after the first blue one.
  e2e_wait_new_frame || e2e_fail "no frame drawn after the first"
  e2e_screenshot "$E2E_DIR/shot.png"

  desktop=$(e2e_pixel "$E2E_DIR/shot.png" 0 0)
  e2e_color_near "$desktop" "$blue" 40 && e2e_fail "the desktop itself is blue: $desktop"
  local x y colour
  # Inside: the four corners and the centre of the client rectangle.
  for point in "$left $top" "$right $top" "$left $bottom" "$right $bottom" "499 350"; do
    read -r x y <<<"$point"
    colour=$(e2e_pixel "$E2E_DIR/shot.png" "$x" "$y")
    e2e_color_near "$colour" "$blue" || e2e_fail "($x, $y) inside the client area is $colour, not $blue"
  done
  # Just outside each edge the blue stops (Wine draws the two-pixel client
  # edge there); beyond that edge lies the desktop.
  local dx dy
  for point in "$((left - 1)) 350 -1 0" "$((right + 1)) 350 1 0" "499 $((top - 1)) 0 -1" "499 $((bottom + 1)) 0 1"; do
    read -r x y dx dy <<<"$point"
    colour=$(e2e_pixel "$E2E_DIR/shot.png" "$x" "$y")
    e2e_color_near "$colour" "$blue" 40 && e2e_fail "($x, $y) outside the client area is blue: $colour"
    x=$((x + 2 * dx)) y=$((y + 2 * dy))
    colour=$(e2e_pixel "$E2E_DIR/shot.png" "$x" "$y")
    [ "$colour" = "$desktop" ] || e2e_fail "($x, $y) beyond the window is $colour, not the desktop's $desktop"
  done

  e2e_close "$window"
  e2e_expect_exit 0 blue_window.exe "after closing"
}

# The blue part of a screenshot as "X Y WIDTH HEIGHT".
blue_extent() {
  convert "$1" -fuzz 8% -fill black +opaque "rgb(${blue// /,})" -format '%@' info: |
    sed 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/'
}

# A client size asked for, measured on the screen: one that fits is given
# and centred; one larger than the screen is made to fit, with a line.
asked_size() {
  local asked expected clamped
  while IFS='|' read -r asked expected clamped; do
    e2e_start blue_window.exe $asked
    window=$(e2e_wait_window Orvanta) || e2e_fail "$asked: no window captioned Orvanta"
    e2e_poll 60 centre_is_blue || e2e_fail "$asked: the window never turned blue"
    e2e_screenshot "$E2E_DIR/shot.png"
    local extent
    extent=$(blue_extent "$E2E_DIR/shot.png")
    [ "$extent" = "$expected" ] || e2e_fail "$asked: the client area is $extent on the screen, not $expected"
    if [ -n "$clamped" ]; then
      grep -aqF -- "$clamped" "$E2E_LOG" || e2e_fail "$asked: no line '$clamped'"
    else
      e2e_log_has "^Client area" && e2e_fail "$asked: a line on a size that fits: $(grep -a '^Client area' "$E2E_LOG")"
    fi
    e2e_close "$window"
    e2e_expect_exit 0 blue_window.exe "$asked: after closing"
  done <<'CASES'
640 480|179 110 640 480|
2000 1500|5 24 989 672|Client area 2000 x 1500 asked for, 989 x 672 given: the window, frame included, must fit the work area (999 x 701)
CASES
}

context_failure() {
  WINEDEBUG=+msgbox,+debugstr MESA_GL_VERSION_OVERRIDE=2.1 e2e_start blue_window.exe
  e2e_wait_log 'trace:msgbox:MSGBOX_OnInit' || e2e_fail "no message box"
  texts=$(e2e_msgbox_texts)
  [ "$texts" = "wglCreateContextAttribsARB() failed for OpenGL 3 context." ] ||
    e2e_fail "message box text: '$texts'"
  e2e_expect_failure_logged "context failure"
  e2e_window_shown Orvanta && e2e_fail "the main window was shown"
  e2e_dismiss_box "GL3Application Unhandled Exception" || e2e_fail "no box to dismiss"
  e2e_expect_exit 1 blue_window.exe "after the box"
}

e2e_begin 999x701
case "${1:-}" in
  runs) runs ;;
  asked-size) asked_size ;;
  context-failure) context_failure ;;
  *) e2e_fail "unknown case '${1:-}'" ;;
esac
echo "PASS: blue_window $1"
