#!/usr/bin/env bash
# The framework's start at the import seam (program_start_tests.exe), run
# from a folder of its own beside DLLs planted under the names of load-time
# imports of the system DLLs the start loads: propsys.dll, an import of
# windowscodecs.dll that is not a KnownDLL, and ole32, oleaut32 and shlwapi,
# imports of gdiplus.dll that Wine looks for beside the program like any
# other. With Windows' search order emulated for them, and the system
# refusing LOAD_LIBRARY_SEARCH_SYSTEM32 as Windows 7 without its loader
# update does, the tests pass and none of the planted DLLs is loaded.
# Argument: the planted DLL.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/release-lib.sh"

planted=$1
imports=(propsys ole32 oleaut32 shlwapi)
e2e_begin 999x701
release_windows_search_order "$planted" "${imports[@]}"
folder="$E2E_DIR/program"
mkdir "$folder" && cp "$ORVANTA_BIN/program_start_tests.exe" "$folder/" || e2e_fail "could not make $folder"
release_plant "$planted" "$folder" "${imports[@]}"

status=0
(cd "$folder" && wine_run program_start_tests.exe) >"$E2E_DIR/tests.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || e2e_fail "program_start_tests.exe failed with status $status: $(cat "$E2E_DIR/tests.log")"
loaded=$(release_loaded_from "$folder" "${imports[@]}")
[ -z "$loaded" ] || e2e_fail "the start loaded the planted $(paste -sd ' ' <<<"$loaded")"
echo "PASS: the start, refused LOAD_LIBRARY_SEARCH_SYSTEM32, loaded none of ${imports[*]} planted beside it"
