#version 130

in vec2 VertexPosition;
in vec3 VertexColour;

out vec3 colour;

void main()
{
    colour = VertexColor;
    gl_Position = vec4(VertexPosition, 0.0, 1.0);
}
