#!/usr/bin/env bash
# Orvanta.exe started beside broken content: each case copies the program and
# its Content folder into a folder of its own, breaks one thing, and expects
# the message box with the exact text (or its exact start, where the driver's
# log follows), the same text, whole, on standard error and the debugger
# before it, no main window, exit code 1 once the box is dismissed, and
# nothing left running. A crash or a hang fails the case.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/scene-lib.sh"

texture=Content/Textures/classic_floor_tile_diffuse.jpg
vertex_shader=Content/Shaders/phong_spot.vert
fragment_shader=Content/Shaders/phong_spot.frag
texture_message="Unable to load texture: classic_floor_tile_diffuse.jpg"
# Wine prints the box's text with C escapes: a backslash doubled, \n for a line feed.
vertex_message="Error compiling GLSL vertex shader: 'Content\\\\Shaders\\\\phong_spot.vert'\\n\\nShader info log:\\n"
fragment_message="Error compiling GLSL fragment shader: 'Content\\\\Shaders\\\\phong_spot.frag'\\n\\nShader info log:\\n"
link_message="Error linking GLSL shaders into a shader program.\\nGLSL vertex shader: 'Content\\\\Shaders\\\\phong_spot.vert'\\nGLSL fragment shader: 'Content\\\\Shaders\\\\phong_spot.frag'\\n\\nProgram info log:\\n"

broken_shader='#version 130
void main() { undefinedFunction(); }'
# Compiles, but hands the fragment stage a texCoord of another type.
mismatched_vertex_shader='#version 130
in vec3 VertexPosition;
out vec3 texCoord;
void main() { texCoord = VertexPosition; gl_Position = vec4(VertexPosition, 1.0); }'

# name | how the text must match | expected text
cases=(
  "texture-missing|whole|$texture_message"
  "texture-not-an-image|whole|$texture_message"
  "texture-truncated|whole|$texture_message"
  "vertex-shader-does-not-compile|start|$vertex_message"
  "fragment-shader-does-not-compile|start|$fragment_message"
  "shaders-do-not-link|start|$link_message"
  "no-content-folder|start|$vertex_message"
)

break_content() {
  case "$1" in
    texture-missing) rm "$texture" ;;
    texture-not-an-image) echo "These bytes are text, not an image." >"$texture" ;;
    texture-truncated) head -c 4000 "$texture" >truncated && mv truncated "$texture" ;;
    vertex-shader-does-not-compile) printf '%s\n' "$broken_shader" >"$vertex_shader" ;;
    fragment-shader-does-not-compile) printf '%s\n' "$broken_shader" >"$fragment_shader" ;;
    shaders-do-not-link) printf '%s\n' "$mismatched_vertex_shader" >"$vertex_shader" ;;
    no-content-folder) rm -r Content ;;
  esac
}

run_case() {
  local name=$1 match=$2 expected=$3
  local copy="$E2E_DIR/$name"
  scene_copy_program "$copy" || e2e_fail "$name: could not copy the program"
  (cd "$copy" && break_content "$name") || e2e_fail "$name: could not break the copy"

  ORVANTA_BIN=$copy WINEDEBUG=+msgbox,+debugstr e2e_start Orvanta.exe
  e2e_wait_log 'trace:msgbox:MSGBOX_OnInit' || e2e_fail "$name: no message box"
  local text
  text=$(e2e_msgbox_texts)
  if [ "$match" = whole ]; then
    [ "$text" = "$expected" ] || e2e_fail "$name: message box text '$text', expected '$expected'"
  else
    [[ "$text" == "$expected"* ]] || e2e_fail "$name: message box text '$text' does not start with '$expected'"
  fi
  e2e_expect_failure_logged "$name"
  e2e_window_shown Orvanta && e2e_fail "$name: the main window was shown"

  e2e_dismiss_box "GL3Application Unhandled Exception" || e2e_fail "$name: no box to dismiss"
  e2e_expect_exit 1 Orvanta.exe "$name, after the box"
  echo "ok: $name"
}

e2e_begin 999x701
for entry in "${cases[@]}"; do
  IFS='|' read -r name match expected <<<"$entry"
  run_case "$name" "$match" "$expected"
done
echo "PASS: broken content"
