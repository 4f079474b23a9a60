# The shader programs of the scratch project, one case a program:
#
#   shader_program_case(<name> VERTEX <file> [GEOMETRY <file>] FRAGMENT <file>
#                       [EXPECT <message>...])
#
# files relative to this folder. A case without EXPECT builds; one with it
# fails to build with exactly these messages, each "<file>:<line>:
# <severity>: <text>" with the file relative to this folder. Included by the
# project, which adds each program to an executable <name>, and by the test,
# which builds each alone.

shader_program_case(vertex_and_fragment
  VERTEX Shaders/colour.vert FRAGMENT Shaders/colour.frag)
shader_program_case(with_geometry
  VERTEX Shaders/colour.vert GEOMETRY Shaders/through.geom FRAGMENT Shaders/corner.frag)

# A fragment stage whose file is not named .frag: the validator takes the
# stage from the name, so it is checked through a copy named so.
shader_program_case(syntax_error
  VERTEX Shaders/colour.vert FRAGMENT Shaders/missing-semicolon.fs
  EXPECT "Shaders/missing-semicolon.fs:10: error: '' :  syntax error, unexpected RIGHT_BRACE, expecting COMMA or SEMICOLON")
shader_program_case(undeclared_name
  VERTEX Shaders/undeclared-name.vert FRAGMENT Shaders/colour.frag
  EXPECT "Shaders/undeclared-name.vert:10: error: 'VertexColor' : undeclared identifier"
         "Shaders/undeclared-name.vert:10: error: 'assign' :  cannot convert from ' temp float' to ' smooth out 3-component vector of float'")
shader_program_case(wrong_type
  VERTEX Shaders/colour.vert FRAGMENT Shaders/wrong-type.frag
  EXPECT "Shaders/wrong-type.frag:9: error: 'assign' :  cannot convert from ' smooth in 3-component vector of float' to ' out 4-component vector of float'")
shader_program_case(fragment_input_mismatch
  VERTEX Shaders/colour.vert FRAGMENT Shaders/mismatched-input.frag
  EXPECT "Shaders/mismatched-input.frag:4: error: Linking vertex and fragment stages: Types must match: vertex stage: \" vec3 colour\", fragment stage: \" vec4 colour\""
         "Shaders/colour.vert:8: note: the vertex stage's colour")
shader_program_case(geometry_input_mismatch
  VERTEX Shaders/colour.vert GEOMETRY Shaders/mismatched-input.geom FRAGMENT Shaders/corner.frag
  EXPECT "Shaders/mismatched-input.geom:7: error: Linking vertex and geometry stages: Types must match: vertex stage: \" vec3 colour\", geometry stage: \" vec4 colour[3]\""
         "Shaders/colour.vert:8: note: the vertex stage's colour")
# Uniforms are linked as those of no stage in particular: the note is at
# each other stage that declares them.
shader_program_case(uniform_block_mismatch
  VERTEX Shaders/tint.vert FRAGMENT Shaders/tint.frag
  EXPECT "Shaders/tint.frag:4: error: Linking unknown stage and fragment stages: Member names and types must match: Block: Tint, unknown stage stage: \" vec3 tint\", fragment stage: \" vec4 tint\""
         "Shaders/tint.vert:5: note: the vertex stage's Tint")
shader_program_case(newer_than_its_version
  VERTEX Shaders/colour.vert FRAGMENT Shaders/uniform-block.frag
  EXPECT "Shaders/uniform-block.frag:4: error: 'uniform block' : not supported for this version or the enabled extensions")
