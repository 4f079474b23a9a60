#version 130

in vec3 colour;

out vec4 fragmentColour;

void main()
{
    fragmentColour = colour;
}
