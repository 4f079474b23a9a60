#!/usr/bin/env bash
# The tests' displays have key auto-repeat off, so that a key held down past
# the repeat delay is one press. Space held for more than 1.5 s pauses the
# real Orvanta.exe once: the picture stands still from the first frame that
# saw the key until its release, and Wine hands the program one key press.
# (With auto-repeat on, Wine hands on a press again and again while the key
# stays down; the scene reads the key's state, so its picture alone would
# not show it.)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"

e2e_begin 999x701
WINEDEBUG=+fps,+key e2e_start Orvanta.exe
e2e_wait_window Orvanta >/dev/null || e2e_fail "no window captioned Orvanta"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "the cube never appeared in the middle of the window"
e2e_wait_picture_change || e2e_fail "the cube does not turn"

xdotool keydown space 2>/dev/null
e2e_wait_new_frame || e2e_fail "no frame drawn while Space was held"
e2e_sample_still_for 1.5 || e2e_fail "the cube turned while Space was held: it was taken as more than one press"
xdotool keyup space 2>/dev/null

presses=$(grep -c 'X11DRV_KeyEvent KeyPress : keysym=20 (space)' "$E2E_LOG")
[ "$presses" -eq 1 ] || e2e_fail "Space held down reached the program as $presses presses"
echo "PASS: Space held down is one press and one pause"
