# GL errors in a program's output. With MESA_DEBUG set, Mesa writes every GL
# error a program makes to standard error ("Mesa: User error:
# GL_INVALID_ENUM in glTexParameter(param=...)"), whatever the program's own
# settings, so that the release build, which keeps the framework's debug
# output off, is checked too; programs with the framework's debug output on
# also write its error lines, which name the step they came in (a line that
# comes again is written again with its count). The shader compiler's error
# messages are no GL error: a shader that does not build is reported by the
# shader building itself (and tests build broken ones on purpose). Source
# this file, then:
#   gl_error_lines FILE    prints the lines of FILE that report a GL error;
#                          false when there is none
# A test whose program makes GL errors on purpose is run with
# ORVANTA_MAKES_GL_ERRORS=1 (MAKES_GL_ERRORS of orvanta_add_wine_test).
export MESA_DEBUG=1

gl_error_lines() {
  grep -aE 'Mesa: User error: |OpenGL debug message in (init|update|render|shutdown|shaderProgramRebuilt) \(source [^,]*, type Error, |OpenGL error after (init|update|render|shaderProgramRebuilt): ' "$1" |
    grep -avE 'OpenGL debug message in [a-zA-Z]+ \(source Shader compiler, '
}

# Fails (false) with the error lines of FILE, the program's output, unless
# the registration expects them.
gl_errors_expected_or_none() {
  local lines
  [ "${ORVANTA_MAKES_GL_ERRORS:-}" = 1 ] && return 0
  lines=$(gl_error_lines "$1") || return 0
  echo "gl-errors: the program made GL errors:" >&2
  printf '%s\n' "$lines" | head -n 20 >&2
  return 1
}
