# Wine settings shared by the scripts: a prefix of the project's own under the
# build folder (whatever prefix the user has), quiet by default. Source after
# setting BUILD_DIR.
#
# Sourcing also takes the build folder's prefix for this run: its Wine server
# and processes are ended between programs, which would end another run's
# programs too, so a second run on the same prefix waits until the first has
# let it go. The children of the run (ctest, the test scripts) share the
# run's prefix: ORVANTA_WINEPREFIX_TAKEN tells them it is taken already.
# Wine takes only an absolute prefix, and programs run from other folders.
# A build folder's prefix may be a link to one its sibling builds share
# (scripts/test.sh makes them so); the lock goes by where the link leads.
BUILD_DIR=$(realpath -m -- "$BUILD_DIR")
WINEPREFIX=$(realpath -m -- "$BUILD_DIR/wineprefix")
export WINEPREFIX
# A 64-bit prefix runs both 32- and 64-bit programs, whatever WINEARCH the
# user has set.
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts in a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

# The lock is held on a descriptor of this shell for as long as it runs; an
# ended shell lets it go whatever way it ended.
take_wine_prefix() {
  [ "${ORVANTA_WINEPREFIX_TAKEN:-}" = "$WINEPREFIX" ] && return 0
  mkdir -p "$BUILD_DIR" || return 1
  exec {wine_prefix_lock}>>"$WINEPREFIX.lock" || return 1
  if ! flock -n "$wine_prefix_lock"; then
    echo "wine-env: another run uses $WINEPREFIX; waiting until it ends" >&2
    flock "$wine_prefix_lock" || return 1
  fi
  export ORVANTA_WINEPREFIX_TAKEN=$WINEPREFIX
}
take_wine_prefix || echo "wine-env: could not take $WINEPREFIX for this run" >&2

# A Unix path as Wine's drive Z: (the root folder) names it.
windows_path() {
  local path=$1
  case "$path" in /*) ;; *) path="$PWD/$path" ;; esac
  printf 'Z:%s\n' "${path//\//\\}"
}

# Runs a Windows program under Wine ([--limit SECONDS] PROGRAM [ARGUMENTS...],
# PROGRAM relative to the current folder or absolute) and returns the exit
# code it ended with as Windows recorded it, read by the build's
# report_exit_code.exe. Wine sends SIGKILL to a process whose threads have
# all ended when its Unix side has not gone a second later (its libraries'
# teardown, under load), which would turn a passed program's 0 into 137; a
# crash, at exit too, still ends with the crash's code. Codes above 255 are
# said in hex and returned as 255. With --limit, a run that has not ended
# after SECONDS is stopped and returns 124.
wine_run() {
  local limit=() program report status=0 code
  if [ "$1" = --limit ]; then
    limit=(timeout "$2")
    shift 2
  fi
  program=$1
  shift
  report=$(mktemp "${TMPDIR:-/tmp}/orvanta-exit-code.XXXXXX") || return 2
  "${limit[@]}" wine "$BUILD_DIR/bin/report_exit_code.exe" "$(windows_path "$report")" \
    "$(windows_path "$program")" "$@" || status=$?
  code=$(tr -dc '0-9' <"$report")
  rm -f "$report"
  if [ -z "$code" ]; then
    echo "wine-env: no exit code reported for $program; Wine's exit status $status" >&2
    return "$status"
  fi
  if [ "$code" -gt 255 ]; then
    echo "wine-env: $program ended with exit code $(printf '0x%08X' "$code")" >&2
    return 255
  fi
  return "$code"
}

# Ends every process of this prefix, so the next run starts clean; a server
# that has not gone a minute later is reported rather than waited for.
end_wine_processes() {
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null
  [ $? -ne 124 ] || echo "wine-env: the Wine server of $WINEPREFIX did not end within 60 s" >&2
}
