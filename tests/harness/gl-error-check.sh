#!/usr/bin/env bash
# The check that fails a run whose program reports GL errors: which lines
# count as one, and that a program making GL errors fails its run both ways
# the tests run a program (tests/harness/wine-run.sh for a GoogleTest
# program, tests/e2e/lib.sh for one driven from outside).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/gl-errors.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanta-gl-error-check.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# 1 when the line reports a GL error | a line of a program's output
while IFS='|' read -r expected line; do
  printf '%s\n' "$line" >"$work/line.txt"
  found=0
  gl_error_lines "$work/line.txt" >/dev/null && found=1
  [ "$found" -eq "$expected" ] || fail "taken for a GL error: $found, expected $expected: $line"
done <<'CASES'
1|Mesa: User error: GL_INVALID_ENUM in glTexParameter(param=GL_CLAMP_TO_EDGE)
1|OpenGL debug message in init (source API, type Error, id 1, severity high): GL_INVALID_ENUM in glSamplerParameteri(param=515)
1|OpenGL debug message in update (source Application, type Error, id 7, severity high): text
1|OpenGL debug message in render (source API, type Error, id 1, severity high): GL_INVALID_OPERATION in glDrawArrays (repeated 59 times)
1|OpenGL debug message in shutdown (source API, type Error, id 1, severity high): GL_INVALID_VALUE in glDeleteTextures(n < 0)
1|OpenGL error after init: GL_INVALID_ENUM
1|OpenGL error after update: GL_INVALID_VALUE
1|OpenGL error after render: GL_INVALID_OPERATION
1|OpenGL error after render: GL_INVALID_OPERATION (repeated 3 times)
0|OpenGL debug message in init (source Shader compiler, type Error, id 2, severity high): 0:1(1): error: syntax error
0|OpenGL debug message in render (source API, type Other, id 2, severity medium): FBO incomplete: depth attachment incomplete [-1]
0|OpenGL debug message in init (source Application, type Other, id 1, severity medium): uniform "color" is not in program 3 (a.vert, a.frag): glGetUniformLocation answered -1; the name is misspelt, or unused and so removed by the compiler
0|Mesa 22.3.6 implementation error: Trying to enable unknown extension: GL_NV_multisample_coverage
CASES

# Only ORVANTA_MAKES_GL_ERRORS=1 lets a program's GL errors pass: status
# expected from gl_errors_expected_or_none | the variable's value, or unset.
printf '%s\n' "OpenGL error after update: GL_INVALID_VALUE" >"$work/errors.txt"
while IFS='|' read -r expected value; do
  status=0
  if [ "$value" = unset ]; then
    (unset ORVANTA_MAKES_GL_ERRORS; gl_errors_expected_or_none "$work/errors.txt") 2>/dev/null || status=$?
  else
    (ORVANTA_MAKES_GL_ERRORS=$value gl_errors_expected_or_none "$work/errors.txt") 2>/dev/null || status=$?
  fi
  [ "$status" -eq "$expected" ] || fail "ORVANTA_MAKES_GL_ERRORS=$value: status $status, expected $expected"
done <<'VALUES'
0|1
1|unset
1|
1|0
1|yes
VALUES

# Fails the check unless the run of WHAT ended with a STATUS other than 0
# and its LOG has a line matching each PATTERN.
expect_failed_run() {
  local what=$1 status=$2 log=$3 pattern
  shift 3
  for pattern in "$@"; do
    grep -q "$pattern" "$log" || status=0
  done
  if [ "$status" -eq 0 ]; then
    fail "$what: a program making GL errors did not fail its run as it should"
    cat "$log" >&2
  fi
}

# A program that passes but makes GL errors: the mistakes of the debug
# output's own test. Mesa's own report must be among the lines, as it is all
# there is of a program with the framework's debug output off.
mistakes=--gtest_filter=DebugOutput.EachMistake*
status=0
(cd "$ORVANTA_BIN" && bash "$here/wine-run.sh" ./framework_tests.exe "$mistakes") \
  >"$work/wine-run.log" 2>&1 || status=$?
expect_failed_run wine-run.sh "$status" "$work/wine-run.log" '^gl-errors: the program made GL errors:' \
  '^Mesa: User error: '
status=0
bash -c '. "$1"; e2e_begin 999x701; e2e_start framework_tests.exe "$2"; e2e_expect_exit 0 framework_tests.exe
         echo "the program passed"' _ "$here/../e2e/lib.sh" "$mistakes" >"$work/e2e.log" 2>&1 || status=$?
expect_failed_run tests/e2e/lib.sh "$status" "$work/e2e.log" '^the program passed' \
  '^FAIL: a program made GL errors' '^Mesa: User error: '

[ "$failures" -eq 0 ] || exit 1
echo "PASS: GL error check"
