#!/usr/bin/env bash
# What shader reload costs and how soon an edit shows, printed; it checks
# nothing, but a program that shows no frame or reports no frame rate is
# named and ends the script with exit code 1. After a build:
#   BUILD_DIR=build/i686-gcc bash tests/benchmarks/shader-reload.sh [ROUNDS] [SECONDS] [EDITS]
#  - Frame rates of the scene with reloadShaders off and on
#    (orvanta_reload_choice.exe, on with the command line "reload"; nothing
#    else differs), from Wine's +fps reports, in ROUNDS rounds (5) of one run
#    each, alternating which goes first, SECONDS seconds (10) a run; each
#    round's ratio on / off and the median of the ratios.
#  - The time from the save of an edit of the fragment shader to the line
#    that says the program was rebuilt (the next frame is drawn with it), and
#    to the first picture on the screen that shows it, in the program's Debug
#    build (orvanta_debug_build.exe, run from a copy of its own), for EDITS
#    saves (9) that change the cube's colour back and forth, and their
#    medians. The log is read every 2 ms and more, the screen as fast as it
#    can be (about 10 ms a read here); the times include that.
set -u
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  -h | --help)
    sed -n '2,/^set -u$/{/^set -u$/d;s/^# \{0,1\}//;p}' "$0"
    exit 0
    ;;
  -*) echo "shader-reload.sh: unknown option $1; --help says the usage" >&2; exit 2 ;;
esac
rounds=${1:-5}
seconds=${2:-10}
edits=${3:-9}
. "$here/../e2e/lib.sh"

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Prints the mean frame rate of one run of orvanta_reload_choice.exe with
# the command line ARGS, or fails.
frame_rate() {
  local window mean
  WINEDEBUG=+fps e2e_start orvanta_reload_choice.exe "$@"
  e2e_wait_log 'trace:fps:' 30 || e2e_fail "orvanta_reload_choice.exe $* showed no frame within 30 s"
  sleep "$seconds"
  window=$(e2e_wait_window Orvanta 5) && e2e_close "$window" 2>/dev/null
  e2e_wait_exit 20 || true
  end_wine_processes
  # The report at the first swap covers no interval.
  mean=$(grep -Eo 'approx [0-9.]+' "$E2E_LOG" | awk '$2 > 0 { sum += $2; n++ } END { if (n) printf "%.1f", sum / n }')
  [ -n "$mean" ] || e2e_fail "orvanta_reload_choice.exe $* reported no frame rate"
  echo "$mean"
}

# "R G B" of the screen's middle pixel, the middle of the cube.
centre_colour() {
  stream -map rgb -storage-type char -extract 1x1+$((width / 2))+$((height / 2)) "xwd:$DISPLAY_FRAMEBUFFER" - |
    od -An -tu1 | awk '{ print $1, $2, $3 }'
}

shows_centre() {
  e2e_color_near "$(centre_colour)" "$1" 2
}

# e2e_poll's 50 ms between tries would be most of what is measured here.
# Polls every 2 ms until the command succeeds, for 30 s at most.
poll_closely() {
  local deadline=$(( $(date +%s%N) + 30000000000 ))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.002
  done
}

rebuilt_lines() {
  grep -c ': rebuilt' "$E2E_LOG"
}

more_rebuilt_lines_than() {
  [ "$(rebuilt_lines)" -gt "$1" ]
}

# Prints the milliseconds from the save of the shader with COLOUR ("r, g, b"
# in GLSL) to the line that says it was rebuilt, and to the first screen that
# shows it ("R G B").
edit_to_picture() {
  local started rebuilt lines
  lines=$(rebuilt_lines)
  started=$(date +%s%N)
  sed "s/^\( *fragmentColor = \).*;\$/\1vec4($1, 1.0);/" "$copy/original.frag" >"$shader"
  poll_closely more_rebuilt_lines_than "$lines" || e2e_fail "the edit to $2 was never rebuilt"
  rebuilt=$(date +%s%N)
  poll_closely shows_centre "$2" || e2e_fail "the edit to $2 never showed"
  echo $(( (rebuilt - started) / 1000000 )) $(( ($(date +%s%N) - started) / 1000000 ))
}

screen=999x701
width=${screen%x*} height=${screen#*x}
e2e_begin "$screen"
echo "frame rates, $rounds rounds of $seconds s a run, screen $screen:"
ratios=()
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    off=$(frame_rate) || exit 1
    on=$(frame_rate reload) || exit 1
  else
    on=$(frame_rate reload) || exit 1
    off=$(frame_rate) || exit 1
  fi
  ratio=$(awk -v a="$on" -v b="$off" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$ratio")
  printf '  round %d: off %7s fps   on %7s fps   on / off %s\n' "$round" "$off" "$on" "$ratio"
done
echo "median of on / off: $(printf '%s\n' "${ratios[@]}" | median)"

copy="$E2E_DIR/copy"
mkdir -p "$copy" && cp "$ORVANTA_BIN/orvanta_debug_build.exe" "$copy/" && cp -r "$ORVANTA_BIN/Content" "$copy/" ||
  e2e_fail "could not copy the program"
shader="$copy/Content/Shaders/phong_spot.frag"
cp "$shader" "$copy/original.frag"
ORVANTA_BIN=$copy WINEDEBUG=+fps e2e_start orvanta_debug_build.exe
e2e_wait_window Orvanta >/dev/null || e2e_fail "orvanta_debug_build.exe showed no window"
e2e_wait_log 'trace:fps:' 30 || e2e_fail "orvanta_debug_build.exe showed no frame within 30 s"
e2e_press space
echo "saved edit to its rebuilt line and to the first picture that shows it, $edits edits (orvanta_debug_build.exe):"
to_line=()
to_picture=()
for ((edit = 1; edit <= edits; edit++)); do
  if ((edit % 2)); then
    times=$(edit_to_picture "1.0, 0.0, 1.0" "255 0 255") || exit 1
  else
    times=$(edit_to_picture "0.0, 1.0, 1.0" "0 255 255") || exit 1
  fi
  read -r line picture <<<"$times"
  to_line+=("$line")
  to_picture+=("$picture")
done
echo "  to the line, ms:    ${to_line[*]}   median $(printf '%s\n' "${to_line[@]}" | median)"
echo "  to the picture, ms: ${to_picture[*]}   median $(printf '%s\n' "${to_picture[@]}" | median)"
e2e_press Escape
e2e_wait_exit 20 >/dev/null
