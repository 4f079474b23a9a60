#!/usr/bin/env bash
# Orvanta.exe under repetition, driven from outside on a 999x701 screen:
# Alt+Enter toggles between the window and full screen, activation cycles
# (another X window takes the focus, a click on the scene brings it back),
# then a long run of frames. It prints the figures of each phase: resident
# memory, file descriptors and threads of the Wine process that runs
# Orvanta.exe (from /proc), and the process's handle, GDI object and USER
# object counts (process_counts.exe) where Wine gives them; where it does
# not, it says so. It fails when the program crashes, hangs (no frame for a
# minute), exits with another code than 0 after Escape, its resident memory
# grows by more than STRESS_MAX_GROWTH_PERCENT (default 50) from start to
# end, or a count grows by more than STRESS_MAX_COUNT_GROWTH (default 8).
# After a build:
#   BUILD_DIR=build/i686-gcc bash tests/stress/stress.sh [--toggles N] [--activations N] [--frames N]
# (defaults 1000 toggles, 200 cycles, 1000000 frames: 40 minutes or more).
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"

toggles=1000 activations=200 frames=1000000
while [ $# -gt 0 ]; do
  case "$1" in
    --toggles) toggles=$2 ;;
    --activations) activations=$2 ;;
    --frames) frames=$2 ;;
    *) echo "usage: $0 [--toggles N] [--activations N] [--frames N]" >&2; exit 2 ;;
  esac
  shift 2
done
max_growth=${STRESS_MAX_GROWTH_PERCENT:-50}
max_count_growth=${STRESS_MAX_COUNT_GROWTH:-8}
full_screen="0 0 999 701"

# Fails unless the program still runs.
check_running() {
  e2e_program_ended && e2e_fail "$1: Orvanta.exe ended with exit code $(cat "$E2E_STATUS")"
  return 0
}

# The figures of one moment, "name value" a line: from /proc, resident
# memory in kB, open file descriptors and threads (a leak of driver or
# window-system resources raises these too); from process_counts.exe,
# handles, gdi-objects and user-objects, each "unanswered (why)" where Wine
# gives no figure or process_counts.exe did not end with 0.
measure() {
  local pid counts="$E2E_DIR/counts.txt" status=0 name
  pid=$(e2e_program_pid Orvanta.exe) || return 1
  awk '/^VmRSS:/ { print "resident-kB", $2 } /^Threads:/ { print "threads", $2 }' "/proc/$pid/status"
  echo "file-descriptors $(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)"
  (cd "$ORVANTA_BIN" && wine_run --limit 60 process_counts.exe Orvanta) >"$counts" 2>/dev/null || status=$?
  if [ "$status" -eq 0 ]; then
    tr -d '\r' <"$counts"
  else
    for name in handles gdi-objects user-objects; do
      echo "$name unanswered (process_counts.exe ended with exit code $status)"
    done
  fi
}

figure() {
  awk -v name="$1" '$1 == name { $1 = ""; sub(/^ /, ""); print }' <<<"$2"
}

# Prints a phase's figures; the figures stay in $figures.
report() {
  check_running "$1"
  figures=$(measure) || e2e_fail "$1: no Orvanta.exe process to measure"
  printf '%-38s resident %6.1f MB, %s file descriptors, %s threads\n' "$1:" \
    "$(awk -v k="$(figure resident-kB "$figures")" 'BEGIN { print k / 1024 }')" \
    "$(figure file-descriptors "$figures")" "$(figure threads "$figures")"
  printf '%-38s handles %s, GDI objects %s, USER objects %s\n' "" "$(figure handles "$figures")" \
    "$(figure gdi-objects "$figures")" "$(figure user-objects "$figures")"
}

# Fails when resident memory grew by more than the bound, or a count that
# has a figure at both ends grew by more than a few (Wine and the driver
# start and end threads and handles of their own now and then).
check_growth() {
  local start=$1 end=$2 before after name growth
  before=$(figure resident-kB "$start") after=$(figure resident-kB "$end")
  growth=$(( (after - before) * 100 / before ))
  echo "resident memory from start to end: $((before / 1024)) MB -> $((after / 1024)) MB ($growth %)"
  [ "$growth" -le "$max_growth" ] || e2e_fail "resident memory grew by $growth %, more than $max_growth %"
  for name in file-descriptors threads handles gdi-objects user-objects; do
    before=$(figure "$name" "$start") after=$(figure "$name" "$end")
    if [[ "$before" =~ ^[0-9]+$ && "$after" =~ ^[0-9]+$ ]]; then
      echo "$name from start to end: $before -> $after"
      [ "$after" -le $((before + max_count_growth)) ] ||
        e2e_fail "$name grew from $before to $after, by more than $max_count_growth"
    else
      echo "$name: not compared, Wine gives no figure"
    fi
  done
}

elapsed_since() {
  echo $(( $(date +%s) - $1 ))
}

toggle_phase() {
  local i expected started
  started=$(date +%s)
  for ((i = 1; i <= toggles; i++)); do
    check_running "toggle $i"
    expected=$windowed
    [ $((i % 2)) -eq 1 ] && expected=$full_screen
    scene_alt_enter_to "$window" "$expected" "toggle $i"
  done
  # An odd count ends in full screen, where losing the focus would minimise.
  if [ $((toggles % 2)) -eq 1 ]; then
    scene_alt_enter_to "$window" "$windowed" "the last toggle back"
  fi
  report "$toggles Alt+Enter toggles in $(elapsed_since "$started") s"
}

# Without a window manager the Wine window must hold the X focus before
# another window can take it; a click on the scene activates it again.
activation_phase() {
  local i other started
  [ "$activations" -gt 0 ] || return 0
  started=$(date +%s)
  e2e_background xmessage -geometry +0+0 "another window"
  other=$(e2e_wait_window xmessage) || e2e_fail "the other X window did not appear"
  for ((i = 1; i <= activations; i++)); do
    check_running "activation cycle $i"
    timeout 60 xdotool windowfocus --sync "$window" 2>/dev/null ||
      e2e_fail "activation cycle $i: the scene's window did not take the focus"
    timeout 60 xdotool windowfocus --sync "$other" 2>/dev/null ||
      e2e_fail "activation cycle $i: the other window did not take the focus"
    e2e_wait_picture_still 0.5 60 || e2e_fail "activation cycle $i: frames go on without the focus"
    xdotool mousemove --window "$window" $((window_width / 2)) $((window_height / 2)) click 1 2>/dev/null
    e2e_wait_picture_change 60 || e2e_fail "activation cycle $i: the click did not bring the frames back"
  done
  report "$activations activation cycles in $(elapsed_since "$started") s"
}

# Frames counted from Wine's frame-rate reports: each gives the rate over
# more than 1.5 s since the one before, so rate x 1.5 is a lower bound of the
# frames in between. The report that opens the phase is not counted.
frames_since_report() {
  grep -Eo 'approx [0-9.]+' "$E2E_LOG" |
    awk -v first="$1" 'NR > first + 1 { sum += $2 * 1.5 } END { printf "%d\n", sum }'
}

long_run_phase() {
  local started first_report counted=0 reports last_reports last_report_time now next_print
  started=$(date +%s)
  first_report=$(e2e_fps_reports)
  last_reports=$first_report last_report_time=$started next_print=$((started + 300))
  while [ "$counted" -lt "$frames" ]; do
    sleep 5
    check_running "long run after $counted frames"
    now=$(date +%s)
    reports=$(e2e_fps_reports)
    if [ "$reports" -gt "$last_reports" ]; then
      last_reports=$reports last_report_time=$now
    elif [ $((now - last_report_time)) -ge 60 ]; then
      e2e_fail "long run: no frame for 60 s after $counted frames"
    fi
    counted=$(frames_since_report "$first_report")
    if [ "$now" -ge "$next_print" ]; then
      echo "  ... $counted frames, resident $(( $(measure | awk '$1 == "resident-kB" { print $2 }') / 1024 )) MB"
      next_print=$((now + 300))
    fi
  done
  local seconds
  seconds=$(elapsed_since "$started")
  report "$counted frames in $seconds s ($((counted / (seconds > 0 ? seconds : 1))) fps)"
}

e2e_begin 999x701
WINEDEBUG=+fps e2e_start Orvanta.exe
window=$(e2e_wait_window Orvanta) || e2e_fail "no window captioned Orvanta"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "the cube never appeared"
read -r window_x window_y window_width window_height <<<"$(e2e_window_geometry "$window")"
windowed="$window_x $window_y $window_width $window_height"

echo "stress: Orvanta.exe on 999x701: $toggles toggles, $activations activation cycles, $frames frames"
report "start"
start_figures=$figures
toggle_phase
activation_phase
long_run_phase

check_growth "$start_figures" "$figures"

timeout 60 xdotool windowfocus --sync "$window" 2>/dev/null || e2e_fail "the scene's window did not take the focus"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
echo "PASS: stress"
