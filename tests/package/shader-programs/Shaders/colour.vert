#version 130

// Each corner's colour, handed on to be blended across the triangle.

in vec2 VertexPosition;
in vec3 VertexColour;

out vec3 colour;

void main()
{
    colour = VertexColour;
    gl_Position = vec4(VertexPosition, 0.0, 1.0);
}
