#version 140

// The vertex stage's block holds a vec3.
uniform Tint
{
    vec4 tint;
};

in vec3 colour;

out vec4 fragmentColour;

void main()
{
    fragmentColour = vec4(colour, 1.0) * tint;
}
