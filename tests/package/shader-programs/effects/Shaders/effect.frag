#version 130

// Eight by eight squares, black and white.

in vec2 coordinate;

out vec4 fragmentColour;

void main()
{
    ivec2 square = ivec2(coordinate * 8.0);
    fragmentColour = vec4(vec3((square.x + square.y) % 2), 1.0);
}
