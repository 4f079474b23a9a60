#!/usr/bin/env bash
# Prints the scene's figures next to the framework's blue window, measured
# one after the other in the same run: time from process start to the first
# frame, and the frame rates Wine reports. Run it by hand; it checks nothing:
#   BUILD_DIR=build bash tests/demo/scene_figures.sh
set -u
figures="$(dirname "$0")/../e2e/blue_window_figures.sh"

for program in blue_window.exe Orvanta.exe; do
  output=$(bash "$figures" "$program") || { echo "$program: no figures"; continue; }
  echo "$output"
  # The mean of the interval reports, for the side-by-side line below.
  mean=$(echo "$output" | grep -Eo 'approx [0-9.]+' | awk '{ sum += $2; n++ } END { if (n) printf "%.0f", sum / n }')
  echo "$program: mean of the reports ${mean:-?} fps"
  eval "mean_${program%.exe}=${mean:-0}"
done
if [ "${mean_blue_window:-0}" -gt 0 ]; then
  echo "scene / blue window frame rate: $(awk -v a="$mean_Orvanta" -v b="$mean_blue_window" 'BEGIN { printf "%.2f", a / b }')"
fi
