#version 150

in vec3 cornerColour;

out vec4 fragmentColour;

void main()
{
    fragmentColour = vec4(cornerColour, 1.0);
}
