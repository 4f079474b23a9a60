#!/usr/bin/env bash
# What keeps several runs on one machine apart:
# - a fresh build folder entered as the test script enters its builds' gets
#   a link to the prefix its siblings share (one with a prefix of its own
#   keeps it), and a Wine prefix belongs to one run at a time, also when two
#   build folders share it through links: a run of the second folder says
#   that another run uses the prefix and waits, and starts once the first
#   has ended;
# - a test handed the display of a run whose server has ended says so and
#   runs nothing, since another run's server may hold that number by now.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/scripts/lib/display.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-shared.XXXXXX")
trap 'touch "$scratch/first.end"; wait; rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls for up to 30 s until the command succeeds.
within_30_s() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A run of the fresh scratch build folder NAME as the test script starts
# one: it enters the folder, whose prefix becomes a link to the scratch
# folder's shared one, and takes that prefix; then it writes "started" to
# NAME.out, and ends once NAME.end exists.
scratch_run() {
  env -u ORVANTA_WINEPREFIX_TAKEN bash -c '
    . "$1" && enter_build_folder "$2" && echo started >"$2.out"
    until [ -e "$2.end" ]; do sleep 0.05; done' _ "$root/scripts/lib/build-folder.sh" "$scratch/$1" \
    2>"$scratch/$1.err" &
}

started() {
  [ -s "$scratch/$1.out" ]
}

waiting_said() {
  grep -qxF "wine-env: another run uses $scratch/wineprefix; waiting until it ends" "$scratch/second.err"
}

waiting_said_or_started() {
  waiting_said || started second
}

scratch_run first
within_30_s started first || fail "the first run did not start: $(cat "$scratch/first.err")"
[ -L "$scratch/first/wineprefix" ] && [ "$(realpath "$scratch/first/wineprefix")" = "$scratch/wineprefix" ] ||
  fail "a fresh build folder's prefix is not a link to the shared $scratch/wineprefix: $(ls -ld "$scratch/first/wineprefix" 2>&1)"
touch "$scratch/second.end"
scratch_run second
within_30_s waiting_said_or_started
sleep 1
started second && fail "the second run started while the first held the prefix"
waiting_said || fail "the second run did not say it waits: $(cat "$scratch/second.err")"
touch "$scratch/first.end"
within_30_s started second || fail "the second run did not start once the first had ended"
echo "ok: a fresh build folder shares the prefix, and its run waits for the first"

mkdir -p "$scratch/own/wineprefix"
(env -u ORVANTA_WINEPREFIX_TAKEN bash -c '. "$1" && enter_build_folder "$2"' _ \
  "$root/scripts/lib/build-folder.sh" "$scratch/own") 2>"$scratch/own.err" ||
  fail "a build folder with a prefix of its own could not be entered: $(cat "$scratch/own.err")"
[ -d "$scratch/own/wineprefix" ] && [ ! -L "$scratch/own/wineprefix" ] &&
  [ -z "$(ls -A "$scratch/own/wineprefix")" ] ||
  fail "a build folder's own prefix was changed: $(ls -lAd "$scratch/own/wineprefix" "$scratch/own/wineprefix"/* 2>&1)"
echo "ok: a build folder with a prefix of its own keeps it"

# A display of the run's that has ended: its server started and stopped.
start_display 320x200 || fail "no display"
ended=$DISPLAY ended_pid=$display_pid
stop_display
status=0
(cd "$ORVANTA_BIN" && env -u ORVANTA_SCREEN DISPLAY="$ended" ORVANTA_RUN_DISPLAY="$ended" \
  ORVANTA_RUN_DISPLAY_PID="$ended_pid" bash "$here/wine-run.sh" end_as.exe 7) >"$scratch/ended.log" 2>&1 ||
  status=$?
[ "$status" -eq 1 ] || fail "a run on an ended display ended with $status, not 1: $(cat "$scratch/ended.log")"
grep -qxF "display: the run's display $ended has ended" "$scratch/ended.log" ||
  fail "a run on an ended display did not say so: $(cat "$scratch/ended.log")"
echo "ok: a test handed an ended display says so and runs nothing"
echo "PASS: runs kept apart"
