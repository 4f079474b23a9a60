#!/usr/bin/env bash
# Runs one Windows program under Wine on a virtual display, then ends every
# process the run left in the prefix. The screen is ORVANTA_SCREEN (WxH) when
# set, else the caller's display, else a 999x701 display of its own.
# The program's exit status is this script's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$root/build"}
. "$root/scripts/lib/display.sh"
. "$root/scripts/lib/wine-env.sh"

trap 'end_wine_processes; stop_display' EXIT
if [ -n "${ORVANTA_SCREEN:-}" ] || [ -z "${DISPLAY:-}" ]; then
  start_display "${ORVANTA_SCREEN:-999x701}" || exit 1
fi
# A server left by an earlier run may be bound to another display.
end_wine_processes
wine "$@"
