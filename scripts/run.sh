#!/usr/bin/env bash
# Sets up, builds and runs Orvanta.exe under Wine from the folder that holds
# it and its Content/. With a display (DISPLAY set) the program simply runs.
# Without one it runs on a virtual display of its own: after a few seconds a
# screenshot is saved to $BUILD_DIR/screenshot.png and the program is closed.
# The program's exit code, read on the Windows side, is this script's. It
# builds only the program, its content and report_exit_code.exe, which reads
# that code; scripts/test.sh builds the tests.
#
#   BUILD_DIR        build folder (default: build/ in the repository)
#   ORVANTA_PROGRAM  executable in $BUILD_DIR/bin to run instead (blue_window.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-"$root/build"}
program=${ORVANTA_PROGRAM:-Orvanta.exe}
bin="$BUILD_DIR/bin"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$BUILD_DIR" --toolchain "$root/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${program%.exe}" content report_exit_code

. "$root/scripts/lib/display.sh"
. "$root/scripts/lib/wine-env.sh"

if [ -n "${DISPLAY:-}" ]; then
  cd "$bin"
  wine_run "$program"
  exit
fi

main_caption="Orvanta"
box_caption="GL3Application Unhandled Exception"
screenshot="$BUILD_DIR/screenshot.png"
trap 'end_wine_processes; stop_display' EXIT
start_display 999x701
end_wine_processes

(cd "$bin" && wine_run "$program") &
program_pid=$!

visible_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# True when the program is still running after that many seconds.
running_after() {
  local tenths=$(( $1 * 10 ))
  while [ "$tenths" -gt 0 ] && kill -0 "$program_pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  kill -0 "$program_pid" 2>/dev/null
}

# Wait for the main window, or for the box that reports a failure.
window="" box=""
for _ in $(seq 300); do
  window=$(visible_window "$main_caption")
  box=$(visible_window "$box_caption")
  if [ -n "$window$box" ] || ! kill -0 "$program_pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done

if [ -n "$window$box" ]; then
  sleep 3
  convert "xwd:$DISPLAY_FRAMEBUFFER" "png:$screenshot"
  echo "run.sh: screenshot saved to $screenshot"
  # A box may have replaced the window meanwhile; it is dismissed like the user would.
  box=$(visible_window "$box_caption")
  if [ -n "$box" ]; then
    echo "run.sh: $program reported an error (see the screenshot)" >&2
    xdotool key --window "$box" Return 2>/dev/null
  else
    # Escape quits the scene; a program without that key gets Alt+F4 (WM_CLOSE).
    xdotool key --window "$window" Escape 2>/dev/null
    running_after 5 && xdotool key --window "$window" alt+F4 2>/dev/null
  fi
  if running_after 15; then
    echo "run.sh: $program did not exit; ending it" >&2
    end_wine_processes
  fi
else
  echo "run.sh: $program showed no window" >&2
fi

status=0
wait "$program_pid" || status=$?
echo "run.sh: $program exited with code $status"
exit "$status"
