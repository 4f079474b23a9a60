#version 130

// Per-fragment Phong lighting with one spotlight: the vertex stage carries
// position and normal into eye space, where the fragment stage lights them.
// The matrices arrive as column-vector matrices, so they multiply
// matrix * vector, and model-view is ViewMatrix * ModelMatrix.

uniform mat4 ProjectionMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ModelMatrix;
uniform mat3 NormalMatrix;

in vec3 VertexPosition;
in vec3 VertexNormal;
in vec2 VertexTexCoord;

out vec3 eyePosition;
out vec3 eyeNormal;
out vec2 texCoord;

void main()
{
    vec4 position = ViewMatrix * ModelMatrix * vec4(VertexPosition, 1.0);
    eyePosition = position.xyz;
    eyeNormal = NormalMatrix * VertexNormal;
    texCoord = VertexTexCoord;
    gl_Position = ProjectionMatrix * position;
}
