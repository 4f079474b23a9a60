#!/usr/bin/env bash
# The harness hands on the exit code a program ended with on the Windows
# side: its own code, and a crash's code for a crash while it exits, which
# must not pass for a program that passed. A code beyond 255 is said in
# full, as Windows recorded it.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
e2e_begin 999x701

failures=0
# program arguments | expected status | what the harness says of the code (none: empty) | what
while IFS='|' read -r arguments expected said what; do
  status=0
  (cd "$ORVANTA_BIN" && wine_run end_as.exe $arguments) >"$E2E_DIR/end_as.log" 2>&1 || status=$?
  saying=$(grep -o "ended with exit code .*" "$E2E_DIR/end_as.log")
  if [ "$status" -eq "$expected" ] && [ "$saying" = "$said" ]; then
    echo "ok: $what: $status${said:+, \"$said\"}"
  else
    echo "FAIL: $what: status $status, expected $expected; said \"$saying\", expected \"$said\"" >&2
    cat "$E2E_DIR/end_as.log" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
0|0||a program that returns 0
7|7||a program that returns 7
crash-at-exit|255|ended with exit code 0xC0000005|a program that crashes while it exits (an access violation)
CASES
[ "$failures" -eq 0 ] || exit 1
echo "PASS: exit codes"
