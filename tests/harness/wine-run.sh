#!/usr/bin/env bash
# Runs one Windows program under Wine on a virtual display, then ends every
# process the run left in the prefix. The screen is ORVANTA_SCREEN (WxH) when
# set, else the display of the scripts/test.sh run this test is part of,
# else a 999x701 display of its own. The program's exit code, as Windows
# recorded it, is this script's; a run whose output reports a GL error
# fails (tests/harness/gl-errors.sh says how it is told).
#
# The tests of one scripts/test.sh run share its display, one after another:
# the run started it for them and ends it after them (ORVANTA_RUN_DISPLAY
# names it). Any other display in DISPLAY (a desktop's, or one left in the
# environment that another server may hold by now) is not this test's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$root/build"}
. "$root/scripts/lib/display.sh"
. "$root/scripts/lib/wine-env.sh"
. "$here/gl-errors.sh"

output=$(mktemp "${TMPDIR:-/tmp}/orvanta-output.XXXXXX") || exit 2
trap 'end_wine_processes; stop_display; rm -f "$output"' EXIT
if [ -z "${ORVANTA_SCREEN:-}" ] && [ -n "${DISPLAY:-}" ] && [ "$DISPLAY" = "${ORVANTA_RUN_DISPLAY:-}" ]; then
  run_display_alive || exit 1
else
  start_display "${ORVANTA_SCREEN:-999x701}" || exit 1
fi
# A server left by an earlier run may be bound to another display.
end_wine_processes
# The output goes to a file, shown as it grows, and is read for GL errors at
# the end. Through a pipe the run would last until the prefix's server, which
# holds the pipe too, has gone.
wine_run "$@" >"$output" 2>&1 &
program=$!
tail -n +1 -s 0.1 -f --pid="$program" "$output"
wait "$program"
status=$?
if ! gl_errors_expected_or_none "$output" && [ "$status" -eq 0 ]; then
  status=1
fi
exit "$status"
