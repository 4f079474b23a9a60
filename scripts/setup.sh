#!/usr/bin/env bash
# Installs what building and testing needs on Debian 12, then prepares a
# project-local Wine prefix. Quick and silent when everything is in place.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-"$root/build"}

packages=(
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake googletest
  clang lld llvm clang-format clang-tidy
  wine wine32:i386 wine64
  xvfb xauth xdotool x11-utils imagemagick
  libxml2-utils python3 khronos-api glslang-tools
  libgl1:i386 libglx0:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 libgl1-mesa-dri mesa-utils
)

# A name without an architecture means the machine's own (or "all"): some
# packages are installed for both architectures, and dpkg-query then answers
# for each of them.
native=$(dpkg --print-architecture)
is_installed() {
  local name=${1%%:*} wanted=$1
  [[ "$1" == *:* ]] || wanted="$1:$native"
  dpkg-query -W -f='${binary:Package} ${Architecture} ${Status}\n' "$name" 2>/dev/null |
    awk -v name="$name" -v wanted="$wanted" '
      $3 " " $4 " " $5 == "install ok installed" &&
      ($1 == wanted || ($1 == name && name ":" $2 == wanted) || $2 == "all") { found = 1 }
      END { exit !found }'
}
missing=()
for package in "${packages[@]}"; do
  is_installed "$package" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  install_command="dpkg --add-architecture i386 && apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run as root:  $install_command" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: dpkg --add-architecture i386"
    dpkg --add-architecture i386
  fi
  echo "setup: apt-get update"
  apt-get update -qq
  echo "setup: apt-get install ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A Wine prefix of the project's own, so runs never touch the user's prefix.
BUILD_DIR=$build_dir
. "$root/scripts/lib/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating Wine prefix in $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  # A crashing program should end with its exit code, not wait in a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  wineserver -w || true
fi
