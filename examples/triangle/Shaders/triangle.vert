#version 130

// Passes each corner's colour on to be blended across the triangle. Transform
// keeps the triangle's shape whatever the window's proportions.

uniform mat4 Transform;

in vec2 VertexPosition;
in vec3 VertexColor;

out vec3 color;

void main()
{
    color = VertexColor;
    gl_Position = Transform * vec4(VertexPosition, 0.0, 1.0);
}
