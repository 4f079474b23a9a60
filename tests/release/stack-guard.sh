#!/usr/bin/env bash
# The stack protection of a program linked with the framework's libraries.
# Its guard is set before any of its protected code runs: a protected
# function of the program's first C++ initialiser, one of a static object's
# constructor and one of main all see the same guard, and it is not 0. Over
# many runs every bit of it varies, both with the processor's RDRAND and
# with the seed told there is none (asked once). A function that writes past
# its stack array ends the program when it returns, with the protector's
# failure: the exit code 0xC0000409 (STATUS_STACK_BUFFER_OVERRUN) and a
# message on standard error; one that stays within the array returns.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
e2e_begin 999x701

message="Stack buffer overrun detected; the program was ended."
# A guard bit that is the same in every run of a good seed has a chance of
# 2^-39 in 40 runs.
runs=40

# Runs stack_guard_probe with ARGS, its output into LOG; the status is its exit code.
probe() {
  local log=$1
  shift
  (cd "$ORVANTA_BIN" && wine_run stack_guard_probe.exe "$@") >"$log" 2>&1
}

# The guards at POINT (at-library-init, at-start, in-main) in LOG, one a line.
guards_at() {
  sed -n "s/^guard $1 \([0-9a-f]*\)\r\{0,1\}\$/\1/p" "$2"
}

# Checks the runs of the probe in LOG (mode LABEL): each saw one guard, not
# 0, at every point; every bit of the guard varied between them.
check_guards() {
  local label=$1 log=$2 at_library_init at_start in_main run=0 first="" guard varied=0 all_bits
  while read -r at_library_init <&3 && read -r at_start <&4 && read -r in_main <&5; do
    run=$((run + 1))
    [ "$at_library_init" = "$in_main" ] && [ "$at_start" = "$in_main" ] ||
      e2e_fail "$label, run $run: the guard was '$at_library_init' in the first C++ initialiser, '$at_start' when the static objects were made and '$in_main' in main"
    [ "$((16#$in_main))" -ne 0 ] || e2e_fail "$label, run $run: the guard is 0"
    [ -n "$first" ] || first=$in_main
    varied=$((varied | (16#$first ^ 16#$in_main)))
  done 3< <(guards_at at-library-init "$log") 4< <(guards_at at-start "$log") 5< <(guards_at in-main "$log")
  [ "$run" -eq "$runs" ] || e2e_fail "$label: $run runs of $runs printed their guards: $(cat "$log")"
  # As many hex digits as the guard has: 8 or 16.
  all_bits=$(((1 << (4 * ${#first})) - 1))
  [ "${#first}" -eq 16 ] && all_bits=-1
  [ "$varied" -eq "$all_bits" ] ||
    e2e_fail "$label: over $runs runs some bits of the guard never changed: they are the 0 bits of $(printf '%x' "$varied")"
  echo "ok: $label, the guard was set before the first C++ initialiser, not 0, and each of its $((4 * ${#first})) bits varied over $runs runs"
}

log="$E2E_DIR/guards.log"
probe "$log" runs "$runs" guard || e2e_fail "the probe's runs failed: $(cat "$log")"
check_guards "with RDRAND" "$log"
grep -q '^rdrand reported absent' "$log" && e2e_fail "the seed was told there is no RDRAND: $(cat "$log")"

log="$E2E_DIR/guards-without-rdrand.log"
probe "$log" runs "$runs" guard without-rdrand || e2e_fail "the probe's runs failed: $(cat "$log")"
check_guards "without RDRAND" "$log"
asked=$(tr -d '\r' <"$log" | grep -cx 'rdrand reported absent 1')
[ "$asked" -eq "$runs" ] || e2e_fail "the seed asked for RDRAND once in $asked runs of $runs: $(grep '^rdrand' "$log")"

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
