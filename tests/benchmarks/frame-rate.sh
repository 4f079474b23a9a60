#!/usr/bin/env bash
# Prints, for the framework's blue window and for the scene, one after the
# other in the same run: the time from process start to the first buffer swap
# and the mean frame rate that Wine's +fps trace reports, and their ratio.
# Figures vary between runs and machines: compare the two programs, not runs.
# It checks nothing, but a program that shows no frame, or reports no frame
# rate, is named and ends the script with exit code 1. After a build:
#   BUILD_DIR=build/i686-gcc bash tests/benchmarks/frame-rate.sh [SECONDS] [WxH]
set -u
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-10}
screen=${2:-999x701}
. "$here/../e2e/lib.sh"

# Prints "FIRST_FRAME_MS MEAN_FPS" for one program, or fails naming it.
measure() {
  local program=$1 started first_frame window mean
  started=$(date +%s%N)
  WINEDEBUG=+fps e2e_start "$program"
  # Wine reports at the first swap, then about every 1.5 s.
  e2e_wait_log 'trace:fps:' 30 || e2e_fail "$program showed no frame within 30 s"
  first_frame=$(date +%s%N)
  sleep "$seconds"
  window=$(e2e_wait_window Orvanta 5) && e2e_close "$window" 2>/dev/null
  e2e_wait_exit 20 || true
  # The report at the first swap covers no interval.
  mean=$(grep -Eo 'approx [0-9.]+' "$E2E_LOG" | awk '$2 > 0 { sum += $2; n++ } END { if (n) printf "%.0f", sum / n }')
  [ -n "$mean" ] || e2e_fail "$program reported no frame rate after its first frame in $seconds s"
  echo "$(( (first_frame - started) / 1000000 )) $mean"
}

e2e_begin "$screen"
echo "screen $screen, $seconds s per program"
blue=$(measure blue_window.exe) || exit 1
end_wine_processes
scene=$(measure Orvanta.exe) || exit 1
read -r blue_first blue_fps <<<"$blue"
read -r scene_first scene_fps <<<"$scene"
printf '%-16s first frame after %6s ms   mean %5s fps\n' \
  blue_window.exe "$blue_first" "$blue_fps" Orvanta.exe "$scene_first" "$scene_fps"
awk -v a="$scene_fps" -v b="$blue_fps" 'BEGIN { printf "scene / blue window frame rate: %.2f\n", a / b }'
