#!/usr/bin/env bash
# What the Windows loader reads from the packed Orvanta.exe's PE header: the
# exploit mitigations (address space layout randomisation, high-entropy on
# 64-bit; no execution of data; terminal-server aware; large-address aware
# on 32-bit), no symbol table, and load-time imports of Windows KnownDLLs
# alone, which Windows loads only from its own folder: those of the
# KnownDLLs list of every version from Windows 7 on. Every other DLL
# (opengl32, gdiplus) must be delay-loaded. No function of the system's
# crypto provider (Crypt*) is imported, load-time or delayed: acquiring it
# loads DLLs of its own, whose imports are looked for in the program's
# folder first.
# Argument: the archive's name without ".zip".
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1
known_dlls="advapi32.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll
  normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shell32.dll
  shlwapi.dll user32.dll wldap32.dll ws2_32.dll"
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
report="$E2E_DIR/report.txt"
(cd "$unpacked" && wine "$ORVANTA_BIN/header_report.exe" Orvanta.exe) >"$report" 2>&1 ||
  e2e_fail "header_report failed: $(cat "$report")"
sed -i 's/\r$//' "$report"
# The headers and DLLs, without the hundreds of imported functions.
grep -v "ImportFunction " "$report"

# The flags of the report's line LABEL.
flags_of() {
  sed -n "s/^$1 //p" "$report"
}
expect_flag() {
  grep -qw -- "$2" <<<"$(flags_of "$1")" || e2e_fail "$1 lacks $2"
}

for flag in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVER_AWARE; do
  expect_flag DllCharacteristics $flag
done
case "$(flags_of Machine)" in
  014c) expect_flag Characteristics LARGE_ADDRESS_AWARE ;;
  8664) expect_flag DllCharacteristics HIGH_ENTROPY_VA ;;
  *) e2e_fail "Orvanta.exe is built for machine $(flags_of Machine)" ;;
esac
# The offset stays where a table of long section names (".eh_frame") follows.
grep -qE "^SymbolTable [0-9]+ 0$" "$report" ||
  e2e_fail "Orvanta.exe carries a symbol table: $(grep '^SymbolTable' "$report")"

imports=$(flags_of Import | tr '[:upper:]' '[:lower:]')
[ -n "$imports" ] || e2e_fail "the report lists no load-time imports"
for dll in $imports; do
  grep -qw -- "$dll" <<<"$known_dlls" || e2e_fail "Orvanta.exe loads $dll, not a KnownDLL, before it starts"
done
crypto=$(sed -n 's/^\(Delay\)\{0,1\}ImportFunction \([^ ]*\) \(Crypt[^ ]*\)$/\3 from \2/p' "$report")
[ -z "$crypto" ] || e2e_fail "Orvanta.exe imports the crypto provider's $(paste -sd ',' <<<"$crypto" | sed 's/,/, /g')"
echo "PASS: $name.zip's Orvanta.exe is hardened, stripped, loads only KnownDLLs before it starts and no crypto provider"
