#version 130

// The vertex stage hands on a vec3.
in vec4 colour;

out vec4 fragmentColour;

void main()
{
    fragmentColour = colour;
}
