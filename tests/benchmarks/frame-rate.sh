#!/usr/bin/env bash
# Measures programs made with the framework, a scene author's own among
# them; see usage below. It prints figures and checks nothing, but a program
# that shows no frame, or reports no frame rate, is named and ends the script
# with exit code 1.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

usage() {
  cat <<'USAGE'
usage: tests/benchmarks/frame-rate.sh [--seconds N] [--screen WxH] PROGRAM.exe...

Runs the framework's bare blue window (a window that only clears itself)
and then each PROGRAM, one after the other, on a virtual display of its own
under Wine, and prints for each the time from its start to its first buffer
swap and the mean frame rate that Wine's frame-rate trace reports over
N seconds (10 unless given), and each program's frame rate over the blue
window's. Figures vary between runs and machines: compare the programs of
one run, not runs.

BUILD_DIR names the Orvanta build folder whose bin/ gets the two programs the
script runs beside the measured ones, blue_window.exe and report_exit_code.exe
(default: build/ in the Orvanta source folder), and which holds the Wine
prefix (scripts/setup.sh makes it, and installs what is missing). In a
build folder with the tests, it builds their targets; in one built without
them, as the package build of the README is, it installs that folder's
package into frame-rate-helpers/ inside it and builds the two against it. For a scene of your own, from the Orvanta source folder:

  BUILD_DIR=build-i686-w64-mingw32 tests/benchmarks/frame-rate.sh \
      ../myscene/build-i686-w64-mingw32/bin/myscene.exe

Each program is started from its own folder; its window is found by its
process and closed with Alt+F4 after the N seconds.
USAGE
}

seconds=10
screen=999x701
programs=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    --seconds) seconds=${2:?}; shift 2 ;;
    --screen) screen=${2:?}; shift 2 ;;
    -*) echo "frame-rate.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) programs+=("$1"); shift ;;
  esac
done
if [ "${#programs[@]}" -eq 0 ]; then
  usage >&2
  exit 2
fi
for i in "${!programs[@]}"; do
  [ -f "${programs[i]}" ] || { echo "frame-rate.sh: no program ${programs[i]}" >&2; exit 2; }
  programs[i]=$(realpath -- "${programs[i]}")
done
BUILD_DIR=$(realpath -m -- "${BUILD_DIR:-$root/build}")
export BUILD_DIR

# The two programs in $BUILD_DIR/bin, built afresh where they are out of date.
build_helpers() {
  local cache="$BUILD_DIR/CMakeCache.txt" work="$BUILD_DIR/frame-rate-helpers" toolchain config
  if [ ! -f "$cache" ]; then
    echo "frame-rate.sh: $BUILD_DIR is no configured Orvanta build folder; set BUILD_DIR to one" >&2
    return 1
  fi
  if grep -q '^BUILD_TESTING:BOOL=ON$' "$cache"; then
    cmake --build "$BUILD_DIR" --target blue_window report_exit_code
    return
  fi
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$cache")
  config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
  local options=("-DCMAKE_PREFIX_PATH=$work/package" "-DCMAKE_BUILD_TYPE=${config:-Release}"
                 "-DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$BUILD_DIR/bin")
  if [ -n "$toolchain" ]; then
    options+=("-DCMAKE_TOOLCHAIN_FILE=$work/package/lib/cmake/Orvanta/toolchains/$(basename "$toolchain")")
  fi
  cmake --build "$BUILD_DIR" --target orvanta_framework orvanta_math &&
    cmake --install "$BUILD_DIR" --prefix "$work/package" --component Development &&
    cmake -S "$here/helpers" -B "$work/build" "${options[@]}" &&
    cmake --build "$work/build"
}

# What the runs need (Wine, Xvfb, ...) and the build folder's Wine prefix.
bash "$root/scripts/setup.sh" || exit 1
helpers_log=$(mktemp "${TMPDIR:-/tmp}/orvanta-frame-rate.XXXXXX")
if ! build_helpers >"$helpers_log" 2>&1; then
  cat "$helpers_log" >&2
  echo "frame-rate.sh: could not build blue_window.exe and report_exit_code.exe into $BUILD_DIR/bin" >&2
  rm -f "$helpers_log"
  exit 1
fi
rm -f "$helpers_log"

. "$root/tests/e2e/lib.sh"

# The visible window of the program's process, found by the process id Wine
# gives its X windows.
program_window() {
  local pid
  pid=$(e2e_program_pid "$1") || return 1
  xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 | grep .
}

shown_or_ended() {
  e2e_log_has 'trace:fps:' || e2e_program_ended
}

# Prints "FIRST_FRAME_MS MEAN_FPS" for the program at PATH, or fails naming it.
measure() {
  local path=$1 name started first_frame window mean
  name=$(basename "$path")
  started=$(date +%s%N)
  ORVANTA_BIN=$(dirname "$path") WINEDEBUG=+fps e2e_start "$name"
  # Wine reports at the first swap, then about every 1.5 s.
  e2e_poll 30 shown_or_ended
  if ! e2e_log_has 'trace:fps:'; then
    e2e_program_ended && e2e_fail "$name ended with exit code $(cat "$E2E_STATUS") without showing a frame"
    e2e_fail "$name showed no frame within 30 s"
  fi
  first_frame=$(date +%s%N)
  sleep "$seconds"
  window=$(program_window "$name") && e2e_close "$window" 2>/dev/null
  e2e_wait_exit 20 || true
  # The report at the first swap covers no interval.
  mean=$(grep -Eo 'approx [0-9.]+' "$E2E_LOG" | awk '$2 > 0 { sum += $2; n++ } END { if (n) printf "%.0f", sum / n }')
  [ -n "$mean" ] || e2e_fail "$name reported no frame rate after its first frame in $seconds s"
  echo "$(( (first_frame - started) / 1000000 )) $mean"
}

# The names' column is as wide as the longest name.
blue_name=blue_window.exe
name_width=${#blue_name}
for program in "${programs[@]}"; do
  name=$(basename "$program")
  [ "${#name}" -le "$name_width" ] || name_width=${#name}
done

e2e_begin "$screen"
echo "screen $screen, $seconds s per program"
blue=$(measure "$BUILD_DIR/bin/blue_window.exe") || exit 1
read -r blue_first blue_fps <<<"$blue"
printf '%-*s   first frame after %6s ms   mean %5s fps\n' "$name_width" "$blue_name" "$blue_first" "$blue_fps"
for program in "${programs[@]}"; do
  end_wine_processes
  figures=$(measure "$program") || exit 1
  read -r first fps <<<"$figures"
  printf '%-*s   first frame after %6s ms   mean %5s fps   %.2f of the blue window'"'"'s\n' "$name_width" \
    "$(basename "$program")" "$first" "$fps" "$(awk -v a="$fps" -v b="$blue_fps" 'BEGIN { print a / b }')"
done
