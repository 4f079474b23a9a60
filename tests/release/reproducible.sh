#!/usr/bin/env bash
# Orvanta.exe built a second time, from a copy of the sources in another
# folder with the same toolchain, generator and settings, must be the very
# same bytes as the build's own: no time stamp, no folder name in it.
# Only the Orvanta target is built the second time, without the tests.
# Arguments: SOURCE_DIR GENERATOR SETTINGS_FILE EXE [TOOLCHAIN_FILE], where
# SETTINGS_FILE is an initial cache (cmake -C) of the build's settings.
set -u
source_dir=$1 generator=$2 settings=$3 built=$4 toolchain=${5:-}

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

# The files git sees (tracked and new, none ignored), without the build
# folder should it lie inside the sources unignored; a tracked file deleted
# in the work tree is left out.
build_inside=()
case "$BUILD_DIR/" in
  "$source_dir"/*) build_inside=(":(exclude)${BUILD_DIR#"$source_dir"/}") ;;
esac
(
  cd "$source_dir" || exit 1
  git ls-files -z --cached --others --exclude-standard -- . "${build_inside[@]}" |
    while IFS= read -r -d '' file; do
      [ -e "$file" ] && printf '%s\0' "$file"
    done | xargs -0 cp --parents -t "$copy"
) || fail "could not copy the sources to $copy"

case "$toolchain" in
  "$source_dir"/*) toolchain="$copy/${toolchain#"$source_dir"/}" ;;
esac
second="$scratch/build"
started=$(date +%s)
cmake -S "$copy" -B "$second" -G "$generator" -C "$settings" ${toolchain:+--toolchain "$toolchain"} \
  -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
  fail "the second configure failed: $(cat "$scratch/configure.log")"
cmake --build "$second" --target Orvanta --parallel "$(nproc)" >"$scratch/build.log" 2>&1 ||
  fail "the second build failed: $(tail -n 30 "$scratch/build.log")"

rebuilt="$second/${built#"$BUILD_DIR"/}"
[ -f "$rebuilt" ] || fail "the second build made no $rebuilt"
if ! cmp -s "$built" "$rebuilt"; then
  echo "bytes that differ (offset, octal values), first ten of $(cmp -l "$built" "$rebuilt" | wc -l):" >&2
  cmp -l "$built" "$rebuilt" | head -n 10 >&2
  fail "$built and $rebuilt, built from the same sources in two folders, differ"
fi
echo "PASS: Orvanta.exe from $copy, built in $(( $(date +%s) - started )) s, is byte for byte the build's ($(wc -c <"$built") bytes)"
