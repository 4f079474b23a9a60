#!/usr/bin/env bash
# Orvanta.exe started beside content that is valid but too large for what
# shows it: a texture wider than the driver takes gives the texture box, and a
# shader whose driver log runs to 61 KB gives a legible box that fits on the
# screen. Each exits with 1 once the box is dismissed and leaves nothing running.
# Small files whose headers claim 20000 x 20000 pixels give the texture box
# too, and are refused before they are decoded: a JPEG, one whose frame header
# follows a junk byte that libjpeg passes over, and a PNG. The program's peak
# resident memory stays within 64 MiB of its peak in a normal run.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/scene-lib.sh"

screen_width=999
screen_height=701
texture=Content/Textures/classic_floor_tile_diffuse.jpg
fragment_shader=Content/Shaders/phong_spot.frag
texture_message="Unable to load texture: classic_floor_tile_diffuse.jpg"
# Wine prints the box's text with C escapes: a backslash doubled, \n for a line feed.
fragment_message="Error compiling GLSL fragment shader: 'Content\\\\Shaders\\\\phong_spot.frag'\\n\\nShader info log:\\n0:"

# Little-endian 32-bit and 16-bit fields as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }

# A black 24-bit BMP of WIDTH x HEIGHT, written by hand: ImageMagick refuses
# images wider than 16000 pixels. GDI+ reads it whatever the file is named.
write_bmp() {
  local width=$1 height=$2 out=$3
  local row=$(((width * 3 + 3) / 4 * 4))
  local size=$((row * height))
  {
    printf 'BM'
    printf "$(le32 $((54 + size)))$(le32 0)$(le32 54)"
    printf "$(le32 40)$(le32 "$width")$(le32 "$height")$(le16 1)$(le16 24)"
    printf "$(le32 0)$(le32 "$size")$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    head -c "$size" /dev/zero
  } >"$out"
}

# A fragment shader calling COUNT functions that do not exist: one error line each.
write_failing_shader() {
  local count=$1 out=$2 i
  {
    echo '#version 130'
    echo 'void main() {'
    for ((i = 0; i < count; ++i)); do echo "  undefinedFunctionNumber$i();"; done
    echo '}'
  } >"$out"
}

oversized_image="$(dirname "$0")/write_oversized_image.py"
peak_margin_kb=$((64 * 1024))

# The peak resident memory in kB of the Wine process that runs Orvanta.exe,
# read from outside (VmHWM).
peak_resident_kb() {
  local pid
  pid=$(e2e_program_pid Orvanta.exe) && awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"
}

# normal_peak: the peak of a normal run, once the cube is drawn.
measure_normal_peak() {
  e2e_start Orvanta.exe
  scene_wait_for_cube "$E2E_DIR/normal.png" 60 || e2e_fail "a normal run never drew its cube"
  normal_peak=$(peak_resident_kb) || e2e_fail "no Orvanta.exe process to measure"
  e2e_press Escape
  e2e_expect_exit 0 Orvanta.exe "a normal run, after Escape"
}

run_case() {
  local name=$1 match=$2 expected=$3
  local copy="$E2E_DIR/$name"
  scene_copy_program "$copy" || e2e_fail "$name: could not copy the program"
  case "$name" in
    # llvmpipe and softpipe take textures of up to 16384 pixels a side.
    texture-wider-than-the-driver-takes) write_bmp 16385 16 "$copy/$texture" ;;
    # About 61 KB of log: Wine garbles a box text of 32767 to 65535 bytes.
    shader-log-of-61-kilobytes) write_failing_shader 1000 "$copy/$fragment_shader" ;;
    jpeg-header-claims-20000-square)
      python3 "$oversized_image" jpeg 20000 20000 "$copy/$texture" "$copy/$texture" ;;
    junk-jpeg-header-claims-20000-square)
      python3 "$oversized_image" jpeg 20000 20000 "$copy/$texture" "$copy/$texture" 00 ;;
    png-header-claims-20000-square) python3 "$oversized_image" png 20000 20000 "$copy/$texture" ;;
  esac || e2e_fail "$name: could not write the content"

  ORVANTA_BIN=$copy WINEDEBUG=+msgbox e2e_start Orvanta.exe
  e2e_wait_log 'trace:msgbox:MSGBOX_OnInit' 60 || e2e_fail "$name: no message box"
  local text box peak
  if [[ "$name" == *-header-claims-* ]]; then
    peak=$(peak_resident_kb) || e2e_fail "$name: no Orvanta.exe process to measure"
    [ "$peak" -le $((normal_peak + peak_margin_kb)) ] ||
      e2e_fail "$name: peak resident memory $((peak / 1024)) MiB, a normal run's $((normal_peak / 1024)) MiB"
    echo "$name: peak resident memory $((peak / 1024)) MiB, a normal run's $((normal_peak / 1024)) MiB"
  fi
  text=$(e2e_msgbox_texts)
  if [ "$match" = whole ]; then
    [ "$text" = "$expected" ] || e2e_fail "$name: message box text '$text', expected '$expected'"
  else
    [[ "$text" == "$expected"* ]] || e2e_fail "$name: message box text '${text:0:300}' does not start with '$expected'"
  fi
  [ -z "$(xdotool search --onlyvisible --name '^Orvanta$')" ] || e2e_fail "$name: the main window was shown"

  box=$(e2e_wait_window "GL3Application Unhandled Exception") || e2e_fail "$name: no box on the screen"
  read -r x y width height <<<"$(e2e_window_geometry "$box")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le $screen_width ] &&
    [ $((y + height)) -le $screen_height ] ||
    e2e_fail "$name: the box ($x,$y ${width}x$height) does not fit the ${screen_width}x$screen_height screen"

  e2e_key "$box" Return
  e2e_expect_exit 1 Orvanta.exe "$name, after the box"
  echo "ok: $name"
}

e2e_begin ${screen_width}x$screen_height
measure_normal_peak
run_case texture-wider-than-the-driver-takes whole "$texture_message"
run_case shader-log-of-61-kilobytes start "$fragment_message"
run_case jpeg-header-claims-20000-square whole "$texture_message"
run_case junk-jpeg-header-claims-20000-square whole "$texture_message"
run_case png-header-claims-20000-square whole "$texture_message"
echo "PASS: large content"
