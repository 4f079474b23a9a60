#!/usr/bin/env bash
# The tests' displays have no window manager, but each window's WM_STATE is
# set as one would set it (scripts/lib/wm-state.py): the real Orvanta.exe's
# shown window is in NormalState, and Wine, which waits for that state,
# never waits until it gives up, neither as it shows the window, nor as the
# window goes to full screen and back on Alt+Enter, nor as it closes; nor
# as the framework's own test windows that go to full screen before they
# are first shown are mapped, unmapped and mapped again.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"

# The state xprop reads from WINDOW's WM_STATE, or nothing.
window_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
}

e2e_begin 999x701
WINEDEBUG=+fps,fixme+event e2e_start Orvanta.exe
window=$(e2e_wait_window Orvanta) || e2e_fail "no window captioned Orvanta"
state=$(window_state "$window")
[ "$state" = Normal ] || e2e_fail "the shown window's WM_STATE is '$state', not Normal"
windowed=$(e2e_window_geometry "$window")
scene_alt_enter_to "$window" "0 0 999 701" "Alt+Enter"
scene_alt_enter_to "$window" "$windowed" "second Alt+Enter"
e2e_close "$window"
e2e_expect_exit 0 Orvanta.exe "after closing"
e2e_log_has 'wait_for_withdrawn_state .* wait timed out' &&
  e2e_fail "Wine waited for a window state until it gave up: $(grep -a 'wait timed out' "$E2E_LOG" | head -1)"

(cd "$ORVANTA_BIN" && WINEDEBUG=fixme+event wine_run framework_tests.exe --gtest_filter=FrameLoopStart.*) \
  >"$E2E_DIR/full-screen-start.log" 2>&1 || e2e_fail "the framework's full-screen start tests failed"
grep -aq 'wait_for_withdrawn_state .* wait timed out' "$E2E_DIR/full-screen-start.log" &&
  e2e_fail "Wine waited for a window state as a window made full screen before it was shown was mapped again"
echo "PASS: each window's WM_STATE is set, and Wine never waits for it"
