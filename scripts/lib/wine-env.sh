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

# Ends every process of this prefix, so the next run starts clean.
end_wine_processes() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
