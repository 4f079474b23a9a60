#!/usr/bin/env bash
# Prints the blue window's figures on this machine: the time from starting
# the process to its first buffer swap, and the frame rate Wine reports
# (WINEDEBUG=+fps). Run it by hand; it checks nothing:
#   BUILD_DIR=build bash tests/e2e/blue_window_figures.sh [PROGRAM.exe]
set -u
. "$(dirname "$0")/lib.sh"
program=${1:-blue_window.exe}

e2e_begin 999x701
started=$(date +%s%N)
WINEDEBUG=+fps e2e_start "$program"
# Wine reports at the first swap, then about every 1.5 s.
e2e_wait_log 'trace:fps:' 30 || e2e_fail "no frame within 30 s"
first_frame=$(date +%s%N)
sleep 8
window=$(e2e_wait_window Orvanta 5) && e2e_close "$window"
e2e_wait_exit 20 >/dev/null

echo "$program: first frame $(( (first_frame - started) / 1000000 )) ms after the process started"
echo "$program: frame rate reports:"
# The report at the first swap covers no interval: it says 0.
grep -Eo "approx [0-9.]+ ?fps, total [0-9.]+ ?fps" "$E2E_LOG" | grep -v "^approx 0.00" | sed "s/^/  /"
