#!/usr/bin/env bash
# The stack protection of a program linked with the framework's libraries.
# Its guard is set before any of its protected code runs (the constructor of
# a static object sees the value main sees), is not 0 and differs from run
# to run. A function that writes past its stack array ends the program when
# it returns, with the protector's failure: the exit code 0xC0000409
# (STATUS_STACK_BUFFER_OVERRUN) and a message on standard error; one that
# stays within the array returns.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
e2e_begin 999x701

message="Stack buffer overrun detected; the program was ended."

# Runs stack_guard_probe with ARGS, its output into LOG; the status is its exit code.
probe() {
  local log=$1
  shift
  (cd "$ORVANTA_BIN" && wine_run stack_guard_probe.exe "$@") >"$log" 2>&1
}

# The guard's value at POINT (at-start, in-main) in LOG.
guard_at() {
  sed -n "s/^guard $1 \([0-9a-f]*\)\r\{0,1\}$/\1/p" "$2"
}

for run in 1 2; do
  log="$E2E_DIR/guard-$run.log"
  probe "$log" guard || e2e_fail "the probe failed: $(cat "$log")"
  at_start=$(guard_at at-start "$log") in_main=$(guard_at in-main "$log")
  [ -n "$in_main" ] && [ "$at_start" = "$in_main" ] ||
    e2e_fail "run $run: the guard was '$at_start' when the static objects were made and '$in_main' in main"
  [ "$((16#$in_main))" -ne 0 ] || e2e_fail "run $run: the guard is 0"
done
[ "$(guard_at in-main "$E2E_DIR/guard-1.log")" != "$(guard_at in-main "$E2E_DIR/guard-2.log")" ] ||
  e2e_fail "two runs had the same guard, $(guard_at in-main "$E2E_DIR/guard-1.log")"
echo "ok: the guard is set before the static objects, not 0, and differs between runs"

log="$E2E_DIR/within.log"
status=0
probe "$log" fill 16 || status=$?
[ "$status" -eq 0 ] && grep -q '^returned' "$log" ||
  e2e_fail "filling the whole array ended with status $status: $(cat "$log")"
echo "ok: a function that stays within its array returns"

log="$E2E_DIR/overrun.log"
probe "$log" fill 64
grep -q '^returned' "$log" && e2e_fail "a function that wrote past its array returned"
grep -q "ended with exit code 0xC0000409" "$log" ||
  e2e_fail "the overrun did not end the program with 0xC0000409: $(cat "$log")"
grep -qF "$message" "$log" || e2e_fail "the overrun did not say \"$message\": $(cat "$log")"
echo "PASS: the stack guard is set before the program runs, and an overrun ends it as the protector should"
