#!/usr/bin/env bash
# A test whose programs' logs show that Wine itself failed to start a process
# (its shared user data unmapped, or the desktop's explorer.exe not started)
# runs once more, with its own arguments; a test that fails for any other
# reason, or again after that one more run, fails as it is.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-rerun.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A stand-in test: each run adds a line to its runs file, writes into a
# program log what MODE says that run's program printed, and fails unless
# MODE lets that run pass.
cat >"$scratch/stand-in.sh" <<'STAND_IN'
. "$1/tests/e2e/lib.sh"
mode=$2 runs=$3
echo run >>"$runs"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-stand-in.XXXXXX")
E2E_LOG="$E2E_DIR/program.0.log"
E2E_LOGS+=("$E2E_LOG")
wine_start_failure="err:virtual:virtual_alloc_first_teb wine:"
wine_start_failure+=" failed to map the shared user data: c0000018"
no_desktop='L"The explorer process failed to start."'
case "$mode:$(wc -l <"$runs")" in
  start-failure-once:1 | start-failure-always:*) echo "$wine_start_failure" >"$E2E_LOG" ;;
  no-desktop-once:1) echo "0048:err:winediag:nodrv_CreateWindow $no_desktop" >"$E2E_LOG" ;;
  program-failure:*) echo "0024:err:the program's own error" >"$E2E_LOG" ;;
  *) echo "PASS: run $(wc -l <"$runs")"; exit 0 ;;
esac
e2e_fail "no window"
STAND_IN

failures=0
# mode                   exit  runs
while read -r mode exit_code runs; do
  output=$(env -u E2E_RERUN bash "$scratch/stand-in.sh" "$root" "$mode" "$scratch/$mode.runs" 2>&1)
  status=$?
  ran=$(wc -l <"$scratch/$mode.runs")
  if [ "$status" -ne "$exit_code" ] || [ "$ran" -ne "$runs" ]; then
    echo "FAIL: $mode: exit $status after $ran runs," \
      "not exit $exit_code after $runs; its output:" >&2
    echo "$output" >&2
    failures=1
  fi
done <<'CASES'
start-failure-once     0  2
start-failure-always   1  2
no-desktop-once        0  2
program-failure        1  1
CASES
[ "$failures" -eq 0 ] || exit 1
echo "PASS: a test runs once more only after Wine failed to start a process"
