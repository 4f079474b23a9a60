#!/usr/bin/env bash
# The whole test suite of one cell (scripts/test.sh: set-up, build, every
# test; the i686-gcc cell unless ORVANTA_CELLS says otherwise) several times in a row on two cores that are kept busy, as on a
# small CI machine shared with another job: the suite and everything it
# starts run on cores 0 and 1 only (taskset), beside one busy loop per core.
# The busy loops are this script's own and end with it. It prints each run's
# time and result and exits non-zero when any run failed. Usage:
#   BUILD_DIR=build bash tests/stress/loaded-run.sh [RUNS] [CTEST ARGS...]
# (3 runs by default; LOADED_CORES=0,1 chooses the cores).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-"$root/build"}
runs=${1:-3}
[ $# -gt 0 ] && shift
cores=${LOADED_CORES:-0,1}
export ORVANTA_CELLS=${ORVANTA_CELLS:-i686-gcc}

busy_loops=()
end_busy_loops() {
  [ ${#busy_loops[@]} -gt 0 ] || return 0
  kill "${busy_loops[@]}" 2>/dev/null
  wait "${busy_loops[@]}" 2>/dev/null
  busy_loops=()
}
# The suite runs in the background, so that a signal reaches these traps at
# once rather than when the suite has finished.
suite=""
end_suite() {
  [ -z "$suite" ] || kill "$suite" 2>/dev/null
}
trap end_busy_loops EXIT
trap 'end_suite; exit 130' INT
trap 'end_suite; exit 143' TERM

for core in ${cores//,/ }; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  busy_loops+=($!)
done
echo "loaded run: $runs runs of scripts/test.sh on cores $cores, one busy loop per core (PIDs ${busy_loops[*]})"

failed=0
for ((run = 1; run <= runs; run++)); do
  log="$BUILD_DIR/loaded-run-$run.log"
  mkdir -p "$BUILD_DIR"
  started=$(date +%s)
  status=0
  taskset -c "$cores" bash "$root/scripts/test.sh" "$@" >"$log" 2>&1 &
  suite=$!
  wait "$suite" || status=$?
  suite=""
  seconds=$(( $(date +%s) - started ))
  if [ "$status" -eq 0 ]; then
    echo "run $run: passed in $seconds s ($(grep -Eo '[0-9]+% tests passed.*' "$log" | tail -n 1))"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED (exit code $status) in $seconds s; log: $log"
    grep -E '\*\*\*|Failed|FAIL' "$log" | tail -n 20
  fi
done
echo "loaded run: $((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]
