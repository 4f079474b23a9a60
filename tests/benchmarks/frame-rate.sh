#!/usr/bin/env bash
# Prints, for the framework's blue window and for the scene, side by side in
# one run: the time from start to the first presented frame and the mean frame
# rate that Wine's +fps trace reports. Figures vary between runs and machines;
# compare the two programs, not runs.
#
#   tests/benchmarks/frame-rate.sh [SECONDS] [WxH]     (after a build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-10}
screen=${2:-999x701}
. "$here/../e2e/lib.sh"

# Seconds (with milliseconds) until the pixel just inside the client area's
# top-left corner shows the clear colour: the first frame is on the screen.
time_to_first_frame() {
  local started=$1 x=$2 y=$3 shot="$E2E_DIR/first.png"
  local deadline=$(( started + 30000 ))
  while [ "$(date +%s%3N)" -lt "$deadline" ]; do
    e2e_screenshot "$shot" 2>/dev/null &&
      e2e_color_near "$(e2e_pixel "$shot" "$x" "$y")" "76 128 230" 12 && {
        echo "$(( $(date +%s%3N) - started ))"
        return 0
      }
    sleep 0.02
  done
  echo "timeout"
}

measure() {
  local program=$1 started window
  read -r width height <<<"${screen/x/ }"
  # The client area is centred with half the screen's size.
  local x=$(( (width - width / 2) / 2 + 4 )) y=$(( (height - height / 2) / 2 + 4 ))
  started=$(date +%s%3N)
  WINEDEBUG=+fps e2e_start "$program"
  local first
  first=$(time_to_first_frame "$started" "$x" "$y")
  window=$(e2e_wait_window Orvanta 20) || e2e_fail "$program: no window"
  sleep "$seconds"
  e2e_close "$window" 2>/dev/null
  e2e_wait_exit 20 || true
  # Skip the first report, which covers start-up.
  local fps
  fps=$(grep -o 'approx [0-9.]*fps' "$E2E_LOG" | tail -n +2 |
        awk '{ sum += $2; n++ } END { if (n) printf "%.0f", sum / n; else print "none" }')
  printf '%-16s first frame after %6s ms   mean %6s fps\n' "$program" "$first" "$fps"
}

cmake --build "$BUILD_DIR" --target blue_window Orvanta content >/dev/null || exit 1
e2e_begin "$screen"
echo "screen $screen, $seconds s per program"
measure blue_window.exe
end_wine_processes
measure Orvanta.exe
