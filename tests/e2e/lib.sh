# Shell helpers that drive a Windows program under Wine from outside, as a
# user would: start it on a virtual display, find its window, send keys, take
# screenshots, read pixels and message-box texts, wait for its exit.
# Source this file from a script registered with orvanta_add_script_test
# (BUILD_DIR and ORVANTA_BIN set), then:
#
#   e2e_begin WxH                       private display and Wine settings;
#                                       everything started is ended on exit
#   [VAR=value ...] e2e_start PROG [ARGS...]
#                                       starts $ORVANTA_BIN/PROG in the background
#                                       from $ORVANTA_BIN; variables given in front
#                                       (WINEDEBUG=+msgbox,+fps, MESA_...) reach it
#   [VAR=value ...] e2e_start_in DIR PROG [ARGS...]
#                                       the same with DIR as its working directory
#   e2e_background COMMAND [ARGS...]    starts another X client (xmessage, ...),
#                                       ended on exit
#   e2e_wait_window CAPTION [SECONDS]   prints the id of the visible window whose
#                                       caption is exactly CAPTION
#   e2e_window_shown CAPTION            true when such a window is visible
#   e2e_window_geometry WID             prints "X Y WIDTH HEIGHT"
#   e2e_window_resizable WID            true when the window's hints let a window
#                                       manager resize it
#   e2e_key WID KEY...                  sends keys (xdotool names: space, Escape)
#   e2e_press KEY...                    holds each key (or chord, alt+Return) to
#                                       the focused window until a frame has seen
#                                       it, and releases it until a frame has seen
#                                       that: each key is one press for the program
#   e2e_close WID                       closes the window as a user does (Alt+F4)
#   e2e_wait_new_frame [SECONDS]        waits until a frame begun after the call
#                                       has been drawn (status 2: the program ended)
#   e2e_wait_picture_change [SECONDS]   waits until the middle of the screen changes
#   e2e_wait_picture_still STILL [SECONDS]
#                                       waits until the middle of the screen has not
#                                       changed for STILL seconds
#   e2e_screenshot OUT.png              the whole screen
#   e2e_pixel PNG X Y                   prints "R G B" (0-255)
#   e2e_color_near "R G B" "R G B" [TOLERANCE]   true when each channel is close
#   e2e_same_picture A.png B.png        true when no pixel differs
#   e2e_expect_screenshot KEY FILE "X Y WIDTH HEIGHT"
#                                       presses KEY, on which the program saves
#                                       FILE; fails unless it holds the very
#                                       pixels the screen shows of that area
#   e2e_wait_log PATTERN [SECONDS]      waits for a line of the program's Wine
#                                       output matching the extended regex
#   e2e_msgbox_texts                    the texts of the message boxes shown so far,
#                                       one a line, C-style escapes as Wine prints
#                                       them, long ones cut short where Wine cuts
#                                       them (needs WINEDEBUG=+msgbox)
#   e2e_dismiss_box CAPTION [SECONDS]   presses Return on that message box
#   e2e_program_stderr                  what the program wrote to standard error
#                                       and standard output: its Wine output
#                                       without Wine's own lines
#   e2e_expect_failure_logged LABEL     fails unless the program's standard error,
#                                       and what it gave the debugger, hold the
#                                       text of its last message box and nothing
#                                       else (needs WINEDEBUG=+msgbox,+debugstr)
#   e2e_wait_exit [SECONDS]             returns the program's exit code as its
#                                       status; 124 after ending a program that
#                                       did not exit in time
#   e2e_leftovers PROG                  prints the ids of processes of this Wine
#                                       prefix still running PROG
#   e2e_program_pid PROG                prints the id of the first of those; false if none
#   e2e_expect_exit CODE PROG [LABEL]   waits for the exit; fails unless the code
#                                       is CODE and no process of PROG is left
#   e2e_fail MESSAGE                    reports and exits non-zero
#
# Every wait is on a condition, with a limit generous enough for a busy
# machine (60 s unless given); a wait that runs out fails or returns non-zero.
# Frames are told from outside in two ways: the middle of the screen (inside
# the centred window's client area, which only the program's frames paint)
# changes, or, for a still picture, Wine's frame-rate report, printed at a
# buffer swap about every 1.5 s, appears (start the program with
# WINEDEBUG=+fps for that).
# The program's Wine output (stdout and stderr) goes to $E2E_LOG, a file of
# its own for each start. Programs run with Mesa's report of every GL error
# on, and a script whose programs reported one fails at its end, unless its
# registration expects them (tests/harness/gl-errors.sh).

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=${BUILD_DIR:-"$e2e_root/build"}
ORVANTA_BIN=${ORVANTA_BIN:-"$BUILD_DIR/bin"}
. "$e2e_root/scripts/lib/display.sh"
. "$e2e_root/scripts/lib/wine-env.sh"
. "$e2e_root/tests/harness/gl-errors.sh"

E2E_DIR=""
E2E_LOG=""
E2E_PID=""
E2E_STATUS=""
E2E_BACKGROUND_PIDS=()
E2E_LOGS=()
E2E_SAMPLE_GEOMETRY=""
# The test script's own arguments, for running it once more.
E2E_SCRIPT_ARGS=("$@")

e2e_begin() {
  local screen=${1:-999x701}
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-e2e.XXXXXX")
  trap e2e_end EXIT
  start_display "$screen" || e2e_fail "no display"
  local width=${screen%x*} height=${screen#*x}
  E2E_SAMPLE_GEOMETRY="64x64+$((width / 2 - 32))+$((height / 2 - 32))"
  # A server left by an earlier run may be bound to another display.
  end_wine_processes
}

e2e_end() {
  local pid log gl_errors=0
  for pid in "${E2E_BACKGROUND_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  # Ends the programs of this prefix; the background shell then finishes.
  end_wine_processes
  [ -n "$E2E_PID" ] && wait "$E2E_PID" 2>/dev/null
  for log in "${E2E_LOGS[@]}"; do
    gl_errors_expected_or_none "$log" || gl_errors=1
  done
  stop_display
  [ -n "$E2E_DIR" ] && rm -rf "$E2E_DIR"
  if [ "$gl_errors" -ne 0 ]; then
    echo "FAIL: a program made GL errors" >&2
    exit 1
  fi
}

e2e_background() {
  "$@" >/dev/null 2>&1 &
  E2E_BACKGROUND_PIDS+=($!)
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_LOG" ] && [ -s "$E2E_LOG" ]; then
    echo "--- program output (last lines) ---" >&2
    tail -n 20 "$E2E_LOG" >&2
  fi
  e2e_rerun_after_wine_start_failure
  exit 1
}

# Wine's loader now and then cannot place a process's shared user data page
# (the address is taken in the layout Linux picked for that process), and
# the process ends before any of its code runs; when that process is the
# desktop's explorer.exe, the program then gets no window either. A test
# whose programs' logs show either failed for Wine, not for what it tests:
# the whole script runs once more, from a clean start. Only the script's own
# shell does this, never a command substitution's.
e2e_rerun_after_wine_start_failure() {
  [ -z "${E2E_RERUN:-}" ] && [ "$BASHPID" = "$$" ] && [ "${#E2E_LOGS[@]}" -gt 0 ] || return 0
  local failure lines="failed to map the shared user data"
  lines+="|failed to start explorer|explorer process failed to start"
  failure=$(grep -hoE "$lines" "${E2E_LOGS[@]}" 2>/dev/null | head -n 1)
  [ -n "$failure" ] || return 0
  echo "Wine failed to start a process (\"$failure\"): the test runs once more" >&2
  trap - EXIT
  e2e_end
  export E2E_RERUN=1
  exec bash "$0" "${E2E_SCRIPT_ARGS[@]}"
}

# The exit status lands in a file, so that helpers run in command
# substitutions can see it too.
e2e_start() {
  e2e_launch "$ORVANTA_BIN" "$@"
}

e2e_start_in() {
  local folder=$1 program=$2
  shift 2
  e2e_launch "$folder" "$ORVANTA_BIN/$program" "$@"
}

# e2e_launch FOLDER PROGRAM [ARGS...]: PROGRAM as wine is given it from FOLDER.
e2e_launch() {
  local folder=$1 program=$2 name
  shift 2
  name=$(basename "$program" .exe)
  E2E_LOG="$E2E_DIR/$name.${#E2E_LOGS[@]}.log"
  E2E_LOGS+=("$E2E_LOG")
  E2E_STATUS="$E2E_DIR/$name.status"
  rm -f "$E2E_STATUS"
  (
    cd "$folder" || exit 1
    status=0
    wine_run "$program" "$@" || status=$?
    echo "$status" >"$E2E_STATUS.partial" && mv "$E2E_STATUS.partial" "$E2E_STATUS"
  ) >"$E2E_LOG" 2>&1 &
  E2E_PID=$!
}

# Polls until the command succeeds or SECONDS pass; false on timeout.
e2e_poll() {
  local seconds=$1
  shift
  local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# xdotool matches names as a regular expression that ignores case: the
# candidates it finds are kept only when their caption is exactly CAPTION.
e2e_find_window() {
  local pattern window
  pattern=$(printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
  for window in $(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}

e2e_window_shown() {
  e2e_find_window "$1" >/dev/null
}

e2e_wait_window() {
  local found
  e2e_poll "${2:-60}" e2e_window_shown "$1" || return 1
  found=$(e2e_find_window "$1")
  echo "$found"
}

e2e_window_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Wine hints a window without a sizing border as one whose maximum size is
# its minimum size; a resizable one gets neither.
e2e_window_resizable() {
  local hints
  hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null) || return 1
  ! grep -q "program specified maximum size" <<<"$hints"
}

e2e_key() {
  local window=$1
  shift
  # xdotool complains on stderr about Wine's focus window; the keys still arrive.
  xdotool key --window "$window" "$@" 2>/dev/null
}

# A plain "xdotool key" may press and release between two frames, and the
# program, which samples the keys once a frame, would never see it; a second
# press before a frame has seen the release would not be a new press either.
# (The display has key auto-repeat off, so a held key is one press.)
e2e_press() {
  local key status
  for key in "$@"; do
    xdotool keydown "$key" 2>/dev/null
    status=0
    e2e_wait_new_frame 60 || status=$?
    xdotool keyup "$key" 2>/dev/null
    [ "$status" -eq 1 ] && e2e_fail "no frame was drawn within 60 s while $key was held"
    status=0
    e2e_wait_new_frame 60 || status=$?
    [ "$status" -eq 1 ] && e2e_fail "no frame was drawn within 60 s after $key was released"
  done
  return 0
}

# Alt+F4 reaches DefWindowProc as SC_CLOSE, which sends WM_CLOSE.
e2e_close() {
  e2e_key "$1" alt+F4
}

# Reading Xvfb's framebuffer file is much faster than asking the server.
e2e_screenshot() {
  convert "xwd:$DISPLAY_FRAMEBUFFER" "png:$1"
}

# The raw pixels of the middle of the screen, into FILE.
e2e_sample() {
  stream -map rgb -storage-type char -extract "$E2E_SAMPLE_GEOMETRY" "xwd:$DISPLAY_FRAMEBUFFER" "$1"
}

e2e_fps_reports() {
  local count
  count=$(grep -c 'trace:fps:' "$E2E_LOG" 2>/dev/null)
  echo "${count:-0}"
}

e2e_program_ended() {
  [ -s "$E2E_STATUS" ]
}

# A frame begun after the call has been drawn once two frame-rate reports
# have come after it (the second one's frame began after the first one's
# swap), or once the picture has changed twice: each change is a swap, and
# the frame of the second began after the first.
e2e_wait_new_frame() {
  local seconds=${1:-60} reports changes=0
  local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  reports=$(e2e_fps_reports)
  e2e_sample "$E2E_DIR/frame-before.rgb"
  while [ "$(e2e_fps_reports)" -lt $((reports + 2)) ]; do
    e2e_program_ended && return 2
    e2e_sample "$E2E_DIR/frame-now.rgb"
    if ! cmp -s "$E2E_DIR/frame-before.rgb" "$E2E_DIR/frame-now.rgb"; then
      changes=$((changes + 1))
      [ "$changes" -ge 2 ] && return 0
      mv "$E2E_DIR/frame-now.rgb" "$E2E_DIR/frame-before.rgb"
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

e2e_sample_differs() {
  e2e_sample "$E2E_DIR/sample-now.rgb"
  ! cmp -s "$1" "$E2E_DIR/sample-now.rgb"
}

e2e_wait_picture_change() {
  e2e_sample "$E2E_DIR/sample-before.rgb"
  e2e_poll "${1:-60}" e2e_sample_differs "$E2E_DIR/sample-before.rgb"
}

# True when the sample stays the same for STILL seconds; it returns at the
# first change, so that the caller's poll starts again from there.
e2e_sample_still_for() {
  local until=$(( $(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000000000 }') ))
  e2e_sample "$E2E_DIR/still-before.rgb"
  while [ "$(date +%s%N)" -lt "$until" ]; do
    sleep 0.05
    e2e_sample_differs "$E2E_DIR/still-before.rgb" && return 1
  done
  return 0
}

e2e_wait_picture_still() {
  e2e_poll "${2:-60}" e2e_sample_still_for "$1"
}

e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 \
    -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

e2e_same_picture() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

# Every PNG file ends with its IEND chunk: these eight bytes.
e2e_png_whole() {
  [ "$(tail -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]
}

# The program saves FILE in the frame that sees KEY, just before that frame
# is swapped onto the screen; the key is held until the file is whole. The
# picture must stand still meanwhile.
e2e_expect_screenshot() {
  local key=$1 file=$2 x y width height differing status=0
  read -r x y width height <<<"$3"
  rm -f "$file"
  xdotool keydown "$key" 2>/dev/null
  e2e_poll 30 e2e_png_whole "$file" || status=1
  xdotool keyup "$key" 2>/dev/null
  [ "$status" -eq 0 ] || e2e_fail "no whole screenshot $file within 30 s of $key"
  e2e_screenshot "$E2E_DIR/screen.png"
  convert "$E2E_DIR/screen.png" -crop "${width}x${height}+${x}+${y}" +repage "$E2E_DIR/area.png"
  [ "$(identify -format '%wx%h' "$file")" = "${width}x${height}" ] ||
    e2e_fail "the screenshot $file is $(identify -format '%wx%h' "$file"), not ${width}x${height}"
  differing=$(compare -metric AE "$file" "$E2E_DIR/area.png" null: 2>&1)
  [ "$differing" = 0 ] ||
    e2e_fail "the screenshot $file differs from the screen's ${width}x${height} at ($x, $y) in $differing pixels"
  rm -f "$file"
}

e2e_color_near() {
  local tolerance=${3:-8}
  local -a got=($1) want=($2)
  local i difference
  for i in 0 1 2; do
    difference=$(( got[i] - want[i] ))
    [ "${difference#-}" -le "$tolerance" ] || return 1
  done
}

e2e_log_has() {
  grep -Eq -- "$1" "$E2E_LOG" 2>/dev/null
}

e2e_wait_log() {
  e2e_poll "${2:-60}" e2e_log_has "$1"
}

# Wine ends a text it cut short with "...".
e2e_msgbox_texts() {
  sed -n 's/^.*trace:msgbox:MSGBOX_OnInit L"\(.*\)"\(\.\.\.\)\{0,1\}[[:space:]]*$/\1/p' "$E2E_LOG"
}

# Wine's own lines: a thread number, a class and a channel.
e2e_wine_line='^[0-9a-f]{4}:(trace|warn|fixme|err):'

e2e_program_stderr() {
  grep -avE "$e2e_wine_line" "$E2E_LOG"
}

# The input as one string with Wine's escapes: a backslash or a quote
# escaped, \n for a line feed, \r and \t.
e2e_wine_escaped() {
  awk 'BEGIN { ORS = "" } {
    gsub(/\\/, "\\\\\\\\"); gsub(/"/, "\\\""); gsub(/\r/, "\\r"); gsub(/\t/, "\\t")
    print $0 "\\n"
  }'
}

# The quoted text of the last line of the log that holds OPENING (up to the
# opening quote), then a tab and "cut" where Wine cut it short ("..." after
# the closing quote), else "whole".
e2e_last_quoted() {
  local line text
  line=$(grep -aF -- "$1" "$E2E_LOG" | tail -n 1)
  [ -n "$line" ] || return 1
  text=${line#*"$1"}
  case "$text" in
    *'"...') printf '%s\tcut\n' "${text%\"...}" ;;
    *) printf '%s\twhole\n' "${text%\"}" ;;
  esac
}

# The program writes the box's text with a line feed after it where it has
# none, and gives the debugger the same. Wine cuts a long text in its trace
# where its buffer ends: a cut one must begin what was written.
e2e_expect_failure_logged() {
  local label=$1 written where opening quoted text how
  written=$(e2e_program_stderr | e2e_wine_escaped)
  while IFS='|' read -r where opening; do
    quoted=$(e2e_last_quoted "$opening") || e2e_fail "$label: no $where text in the log"
    IFS=$'\t' read -r text how <<<"$quoted"
    if [ "$how" = whole ]; then
      [[ "$text" == *'\n' ]] || text+='\n'
      [ "$written" = "$text" ] || e2e_fail "$label: standard error holds \"$written\", the $where \"$text\""
    else
      [[ "$written" == "$text"* ]] ||
        e2e_fail "$label: standard error holds \"$written\", which does not begin with the $where's \"$text\""
    fi
  done <<'OUTPUTS'
box|trace:msgbox:MSGBOX_OnInit L"
debugger|warn:debugstr:OutputDebugStringA "
OUTPUTS
}

# The box closes as Return goes down, and xdotool then fails to send the
# release to its window: what counts is that no box with the caption is left.
e2e_dismiss_box() {
  local box seconds=${2:-60}
  local deadline=$(( $(date +%s) + seconds ))
  e2e_poll "$seconds" e2e_window_shown "$1" || return 1
  while box=$(e2e_find_window "$1"); do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    e2e_key "$box" Return
    sleep 0.2
  done
}

e2e_wait_exit() {
  if ! e2e_poll "${1:-60}" e2e_program_ended; then
    end_wine_processes
    return 124
  fi
  return "$(cat "$E2E_STATUS")"
}

# A Wine process's command line is the Windows program's: its first word is
# the program's path (that of the program that started it, report_exit_code,
# names it later).
e2e_leftovers() {
  local process program
  for process in /proc/[0-9]*; do
    { tr '\0' '\n' <"$process/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    program=$({ tr '\0' '\n' <"$process/cmdline"; } 2>/dev/null | head -n 1)
    case "$program" in
      "$1" | *[/\\]"$1") echo "${process#/proc/}" ;;
    esac
  done
}

# The Wine process that runs PROGRAM, the first where several do; false when
# none does.
e2e_program_pid() {
  e2e_leftovers "$1" | head -n 1 | grep .
}

e2e_expect_exit() {
  local code=$1 program=$2 label=${3:+$3: } status=0 leftovers
  e2e_wait_exit 60 || status=$?
  [ "$status" -eq "$code" ] || e2e_fail "${label}exit code $status, expected $code"
  leftovers=$(e2e_leftovers "$program")
  [ -z "$leftovers" ] || e2e_fail "${label}still running after exit: $leftovers"
}
