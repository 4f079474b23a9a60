#!/usr/bin/env bash
# The harness hands on the exit code a program ended with on the Windows
# side: its own code, and a crash's code for a crash while it exits, which
# must not pass for a program that passed.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
e2e_begin 999x701

failures=0
# program arguments | expected status | what
while IFS='|' read -r arguments expected what; do
  status=0
  (cd "$ORVANTA_BIN" && wine_run end_as.exe $arguments) >"$E2E_DIR/end_as.log" 2>&1 || status=$?
  if [ "$status" -eq "$expected" ]; then
    echo "ok: $what: $status"
  else
    echo "FAIL: $what: status $status, expected $expected" >&2
    cat "$E2E_DIR/end_as.log" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
0|0|a program that returns 0
7|7|a program that returns 7
crash-at-exit|255|a program that crashes while it exits
CASES
[ "$failures" -eq 0 ] || exit 1
# The crash's code (an exception code, beyond 255) is said in full.
grep -Eq "ended with exit code 0x[0-9A-F]{8}" "$E2E_DIR/end_as.log" || e2e_fail "the crash's code was not said"
echo "PASS: exit codes"
