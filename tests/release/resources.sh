#!/usr/bin/env bash
# What Windows reads from the packed Orvanta.exe: the version information
# (fixed and string versions the project's, product name "Orvanta", a
# description naming the architecture the .exe is built for) and one
# application manifest, id 1, well-formed, with the supported Windows
# versions, per-monitor DPI awareness, the asInvoker level and the common
# controls 6 dependency, each in its namespace.
# Arguments: the archive's name without ".zip", the project's version.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/release-lib.sh"

name=$1 version=$2
e2e_begin 999x701
unpacked=$(release_unpack "$name") || exit 1
report="$E2E_DIR/report.txt"
manifest="$E2E_DIR/manifest.xml"
(cd "$unpacked" && wine_run "$ORVANTA_BIN/resource_report.exe" Orvanta.exe "$manifest") >"$report" 2>&1 ||
  e2e_fail "resource_report failed: $(cat "$report")"
sed -i 's/\r$//' "$report"
cat "$report"

# The architecture from the PE header: the machine field after the signature.
pe_offset=$(od -An -tu4 -j60 -N4 "$unpacked/Orvanta.exe" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$unpacked/Orvanta.exe" | tr -d ' ')
case "$machine" in
  014c) architecture=32-bit ;;
  8664) architecture=64-bit ;;
  *) e2e_fail "Orvanta.exe is built for machine $machine" ;;
esac

for line in "FileVersion $version.0" "ProductVersion $version.0" "String FileVersion=$version" \
  "String ProductVersion=$version" "String ProductName=Orvanta" "ManifestIds 1"; do
  grep -qxF -- "$line" "$report" || e2e_fail "no line \"$line\" in the report"
done
grep -qE "^String FileDescription=.*\\b$architecture\\b" "$report" ||
  e2e_fail "the file description does not say $architecture"

xmllint --noout "$manifest" || e2e_fail "the manifest is not well-formed XML"
asm_v1=urn:schemas-microsoft-com:asm.v1
asm_v3=urn:schemas-microsoft-com:asm.v3
compatibility="/*/*[local-name()='compatibility' and namespace-uri()='urn:schemas-microsoft-com:compatibility.v1']/*[local-name()='application']"
settings="/*/*[local-name()='application' and namespace-uri()='$asm_v3']/*[local-name()='windowsSettings']"
privileges="/*/*[local-name()='trustInfo' and namespace-uri()='$asm_v3']/*[local-name()='security']/*[local-name()='requestedPrivileges']"
dependency="/*/*[local-name()='dependency']/*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity']"
supported_os() { echo "boolean($compatibility/*[local-name()='supportedOS' and @Id='$1'])"; }

# what | XPath expression that must be true
checks=(
  "the root is an assembly of manifest version 1.0|boolean(/*[local-name()='assembly' and namespace-uri()='$asm_v1' and @manifestVersion='1.0'])"
  "Windows 7 is supported|$(supported_os '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}')"
  "Windows 8 is supported|$(supported_os '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}')"
  "Windows 8.1 is supported|$(supported_os '{1f676c76-80e1-4239-95bb-83d0f6d0da78}')"
  "Windows 10 and 11 are supported|$(supported_os '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}')"
  "dpiAware is true/pm|$settings/*[local-name()='dpiAware' and namespace-uri()='http://schemas.microsoft.com/SMI/2005/WindowsSettings']='true/pm'"
  "dpiAwareness is PerMonitorV2|$settings/*[local-name()='dpiAwareness' and namespace-uri()='http://schemas.microsoft.com/SMI/2016/WindowsSettings']='PerMonitorV2'"
  "the program runs as invoker|boolean($privileges/*[local-name()='requestedExecutionLevel' and @level='asInvoker' and @uiAccess='false'])"
  "it depends on common controls 6|boolean($dependency[@type='win32' and @name='Microsoft.Windows.Common-Controls' and @version='6.0.0.0' and @processorArchitecture='*' and @publicKeyToken='6595b64144ccf1df'])"
)
for check in "${checks[@]}"; do
  what=${check%%|*}
  answer=$(xmllint --xpath "${check#*|}" "$manifest" 2>&1)
  [ "$answer" = true ] || e2e_fail "manifest: not so that $what ($answer)"
done
echo "PASS: version $version and manifest read back from $name.zip's Orvanta.exe"
