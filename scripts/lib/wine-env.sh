# Wine settings shared by the scripts: a prefix of the project's own under the
# build folder (whatever prefix the user has), quiet by default. Source after
# setting BUILD_DIR.
export WINEPREFIX="$BUILD_DIR/wineprefix"
# A 64-bit prefix runs both 32- and 64-bit programs, whatever WINEARCH the
# user has set.
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts in a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

# Ends every process of this prefix, so the next run starts clean; a server
# that has not gone a minute later is reported rather than waited for.
end_wine_processes() {
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null
  [ $? -ne 124 ] || echo "wine-env: the Wine server of $WINEPREFIX did not end within 60 s" >&2
}
