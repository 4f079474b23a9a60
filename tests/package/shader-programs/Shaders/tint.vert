#version 140

// The whole triangle in one colour, from a uniform block.

uniform Tint
{
    vec3 tint;
};

in vec2 VertexPosition;

out vec3 colour;

void main()
{
    colour = tint;
    gl_Position = vec4(VertexPosition, 0.0, 1.0);
}
