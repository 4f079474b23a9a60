#version 130

// Uniform blocks came with GLSL 1.40.
uniform Tint
{
    vec3 tint;
};

in vec3 colour;

out vec4 fragmentColour;

void main()
{
    fragmentColour = vec4(colour * tint, 1.0);
}
