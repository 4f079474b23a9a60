#!/usr/bin/env bash
# Sets up, builds and runs every test in each cell of the build matrix, under
# a virtual display of its own. A cell is a build (compiler and target) with
# the Mesa rasterizer its tests run on; each build has its folder
# $BUILD_DIR/<build>, and the builds share one Wine prefix, $BUILD_DIR/wineprefix.
# Every chosen cell runs even when one fails; the script exits non-zero when
# any of them failed. A cell whose build an earlier cell of the run has
# tested leaves out the tests labelled rasterizer-free.
#
#   BUILD_DIR       parent of the build folders (default: build/ in the repository)
#   ORVANTA_CELLS   the cells to run, space-separated (default: the first four below)
#   arguments       passed to ctest in each cell (for example -R math)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${BUILD_DIR:-"$root/build"}

# cell               build         toolchain file in cmake/     rasterizer
cells_table="
i686-gcc             i686-gcc      i686-w64-mingw32             llvmpipe
x86_64-gcc           x86_64-gcc    x86_64-w64-mingw32           llvmpipe
i686-clang           i686-clang    i686-w64-mingw32-clang       llvmpipe
i686-gcc-softpipe    i686-gcc      i686-w64-mingw32             softpipe
x86_64-clang         x86_64-clang  x86_64-w64-mingw32-clang     llvmpipe
"
default_cells="i686-gcc x86_64-gcc i686-clang i686-gcc-softpipe"

# Prints the cell's row without its name, or fails for an unknown cell.
cell_row() {
  awk -v cell="$1" '$1 == cell { print $2, $3, $4; found = 1 } END { exit !found }' <<<"$cells_table"
}

read -r -a cells <<<"${ORVANTA_CELLS:-$default_cells}"
for cell in "${cells[@]}"; do
  if ! cell_row "$cell" >/dev/null; then
    echo "test.sh: no cell named $cell; the cells are:$(awk 'NF { printf " %s", $1 }' <<<"$cells_table")" >&2
    exit 2
  fi
done

# Once for every cell, before the display, which needs Xvfb: the packages,
# and the Wine prefix the builds share.
BUILD_DIR=$build_root bash "$root/scripts/setup.sh"

. "$root/scripts/lib/display.sh"
trap 'stop_display' EXIT
start_display 999x701
share_display

. "$root/scripts/lib/build-folder.sh"

# Builds the cell's folder warning-free and runs its tests one after another,
# since they share the Wine prefix. Run in a subshell: the cell's environment
# and the end of its Wine processes stay its own.
run_cell() {
  local build toolchain rasterizer
  read -r build toolchain rasterizer <<<"$(cell_row "$1")"
  shift
  export GALLIUM_DRIVER=$rasterizer
  enter_build_folder "$build_root/$build" || return 1
  trap 'end_wine_processes' EXIT
  cmake -S "$root" -B "$BUILD_DIR" --toolchain "$root/cmake/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DORVANTA_WARNINGS_AS_ERRORS=ON >/dev/null &&
    cmake --build "$BUILD_DIR" --parallel "$(nproc)" &&
    (cd "$BUILD_DIR" && ctest --output-on-failure "$@")
}

started=$(date +%s)
summary=()
status=0
tested_builds=" "
for cell in "${cells[@]}"; do
  echo "test.sh: cell $cell"
  cell_started=$(date +%s)
  result=passed
  # A build's tests labelled rasterizer-free draw nothing: a later cell of
  # the same build would only run them again to the same result.
  read -r build _ <<<"$(cell_row "$cell")"
  drawing_only=()
  [[ $tested_builds == *" $build "* ]] && drawing_only=(-LE rasterizer-free)
  tested_builds+="$build "
  (run_cell "$cell" "${drawing_only[@]}" "$@") || { result=FAILED; status=1; }
  summary+=("$(printf '%-18s %-6s %5d s' "$cell" "$result" $(($(date +%s) - cell_started)))")
  echo "test.sh: ${summary[-1]}"
done

echo "test.sh: every cell:"
printf 'test.sh: %s\n' "${summary[@]}"
echo "test.sh: finished in $(($(date +%s) - started)) s"
exit "$status"
