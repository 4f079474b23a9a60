#!/usr/bin/env bash
# The release archive used as a Windows user uses it. It holds exactly
# Orvanta.exe (the build's own, stripped), the Content folder as the program
# reads it and a README.txt with Windows line ends, in one folder named like
# the archive, which says how to check the archive against its SHA-256 file;
# beside it lies that file, which "sha256sum -c" accepts.
# Unpacked into a fresh folder outside the build, Orvanta.exe started from
# there draws its scene and exits 0 on Escape.
# Arguments: the archive's name without ".zip", the build's strip program.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../demo/scene-lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1 strip=$2
built="$ORVANTA_BIN/Orvanta.exe"
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1

expected=$({
  echo "$name/Orvanta.exe"
  echo "$name/README.txt"
  (cd "$e2e_root" && find Content -type f) | sed "s|^|$name/|"
} | LC_ALL=C sort)
listed=$(cmake -E tar tf "$BUILD_DIR/$name.zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$expected" ] ||
  e2e_fail "the archive holds other files than expected:
$(diff <(echo "$expected") <(echo "$listed"))"
SOURCE_DATE_EPOCH=0 "$strip" -o "$E2E_DIR/stripped.exe" "$built" || e2e_fail "$strip could not strip $built"
cmp -s "$E2E_DIR/stripped.exe" "$unpacked/Orvanta.exe" || e2e_fail "the packed Orvanta.exe is not the build's, stripped"
(cd "$BUILD_DIR" && sha256sum --check --strict "$name.zip.sha256") >&2 ||
  e2e_fail "$name.zip.sha256 does not check out"
diff -r "$e2e_root/Content" "$unpacked/Content" >&2 || e2e_fail "the packed Content differs from the sources'"
lines=$(wc -l <"$unpacked/README.txt")
crlf_lines=$(grep -c $'\r$' "$unpacked/README.txt")
[ "$lines" -gt 0 ] && [ "$crlf_lines" -eq "$lines" ] ||
  e2e_fail "README.txt: $crlf_lines of $lines lines end in CR LF"
for command in "certutil -hashfile $name.zip SHA256" "sha256sum -c $name.zip.sha256"; do
  grep -qF "$command"$'\r' "$unpacked/README.txt" || e2e_fail "README.txt does not give the command \"$command\""
done

ORVANTA_BIN=$unpacked
e2e_start Orvanta.exe
e2e_wait_window Orvanta 60 >/dev/null || e2e_fail "the unpacked program showed no window captioned Orvanta"
scene_wait_for_cube "$E2E_DIR/shot.png" 60 || e2e_fail "the unpacked program never drew its cube"
e2e_press Escape
e2e_expect_exit 0 Orvanta.exe "after Escape"
echo "PASS: $name.zip unpacked, run and closed"
