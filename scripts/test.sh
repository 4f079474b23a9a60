#!/usr/bin/env bash
# Sets up, builds and runs every test under a virtual display of its own.
# Exits non-zero when anything fails. BUILD_DIR chooses the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-"$root/build"}

started=$(date +%s)
bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$BUILD_DIR" --toolchain "$root/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORVANTA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

. "$root/scripts/lib/display.sh"
. "$root/scripts/lib/wine-env.sh"
trap 'end_wine_processes; stop_display' EXIT
start_display 999x701

# One Wine prefix serves every test, so they run one after another.
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure "$@") || status=$?
echo "test.sh: finished in $(( $(date +%s) - started )) s"
exit "$status"
