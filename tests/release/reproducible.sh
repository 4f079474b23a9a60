#!/usr/bin/env bash
# Orvanta.exe built a second time, from a copy of the sources in another
# folder with the same toolchain, build type and generator, must be the very
# same bytes as the build's own: no time stamp, no folder name in it.
# Arguments: SOURCE_DIR TOOLCHAIN_FILE BUILD_TYPE GENERATOR EXE.
set -u
source_dir=$1 toolchain=$2 build_type=$3 generator=$4 built=$5

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "SKIP: $source_dir is not a git work tree, so there is no list of its sources to copy"
  exit 77
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/sources"
mkdir "$copy"

# The files git sees (tracked and new, none ignored), so no build folder
# comes along; a tracked file deleted in the work tree is left out.
(
  cd "$source_dir" || exit 1
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      [ -e "$file" ] && printf '%s\0' "$file"
    done | xargs -0 cp --parents -t "$copy"
) || fail "could not copy the sources to $copy"

case "$toolchain" in
  "$source_dir"/*) toolchain="$copy/${toolchain#"$source_dir"/}" ;;
esac
second="$scratch/build"
cmake -S "$copy" -B "$second" -G "$generator" ${toolchain:+--toolchain "$toolchain"} \
  -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
  fail "the second configure failed: $(cat "$scratch/configure.log")"
cmake --build "$second" --target Orvanta --parallel 4 >"$scratch/build.log" 2>&1 ||
  fail "the second build failed: $(tail -n 30 "$scratch/build.log")"

rebuilt="$second/${built#"$BUILD_DIR"/}"
[ -f "$rebuilt" ] || fail "the second build made no $rebuilt"
if ! cmp -s "$built" "$rebuilt"; then
  echo "bytes that differ (offset, octal values), first ten of $(cmp -l "$built" "$rebuilt" | wc -l):" >&2
  cmp -l "$built" "$rebuilt" | head -n 10 >&2
  fail "$built and $rebuilt, built from the same sources in two folders, differ"
fi
echo "PASS: Orvanta.exe from $copy is byte for byte the build's ($(wc -c <"$built") bytes)"
