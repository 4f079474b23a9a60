# Starts and stops a private Xvfb display. Source this file, then:
#   start_display [WIDTHxHEIGHT]   exports DISPLAY and DISPLAY_FRAMEBUFFER (an XWD file);
#                                  windows' WM_STATE is kept as a window manager keeps it
#   stop_display                   ends the server and removes its files
#   share_display                  hands this display to the tests this shell
#                                  starts (ORVANTA_RUN_DISPLAY, ORVANTA_RUN_DISPLAY_PID)
#   run_display_alive              in such a test: true while the server that
#                                  was handed on still runs
# Sourcing scripts should call stop_display from an EXIT trap.

display_pid=""
display_dir=""

start_display() {
  local screen=${1:-999x701}
  display_dir=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-display.XXXXXX")
  # -displayfd lets the server pick a free display number and tell us which.
  # -r turns key auto-repeat off: a key held down for a while stays one press.
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -nocursor -r \
    -fbdir "$display_dir" 3>"$display_dir/number" >"$display_dir/log" 2>&1 &
  display_pid=$!
  wait_until_ready "$display_dir/number" "$display_pid" Xvfb 300 || return 1
  export DISPLAY=":$(tr -d '\n' <"$display_dir/number")"
  export DISPLAY_FRAMEBUFFER="$display_dir/Xvfb_screen0"
  # What a window manager would say of each window's state, which Wine
  # waits for (scripts/lib/wm-state.py); it ends with the server.
  python3 "$(dirname "${BASH_SOURCE[0]}")/wm-state.py" >"$display_dir/wm-state" 2>>"$display_dir/log" &
  wait_until_ready "$display_dir/wm-state" $! "the window-state helper" 100
}

# Waits until FILE has something in it, which PROCESS writes once it is
# ready; fails with the display's log when PROCESS ends first or TENTHS
# tenths of a second pass.
wait_until_ready() {
  local file=$1 pid=$2 what=$3 tenths=$4 waited=0
  until [ -s "$file" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge "$tenths" ]; then
      echo "display: $what did not start:" >&2
      cat "$display_dir/log" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}

stop_display() {
  if [ -n "$display_pid" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=""
  fi
  if [ -n "$display_dir" ]; then
    rm -rf "$display_dir"
    display_dir=""
  fi
}

share_display() {
  export ORVANTA_RUN_DISPLAY=$DISPLAY ORVANTA_RUN_DISPLAY_PID=$display_pid
}

# The number of an ended server may be taken by another run's, so a test
# does not go on with DISPLAY once the server handed on has ended.
run_display_alive() {
  if ! kill -0 "${ORVANTA_RUN_DISPLAY_PID:-}" 2>/dev/null; then
    echo "display: the run's display $ORVANTA_RUN_DISPLAY has ended" >&2
    return 1
  fi
}
