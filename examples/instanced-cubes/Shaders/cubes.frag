#version 140

// The instance's tint, lit by a light that stands far off in a fixed
// direction: each face of a cube has one shade of its own.

const vec3 TowardLight = normalize(vec3(0.4, 0.7, 1.0));

in vec3 normal;
in vec3 tint;

out vec4 fragmentColor;

void main()
{
    float light = 0.35 + 0.65 * max(dot(normalize(normal), TowardLight), 0.0);
    fragmentColor = vec4(tint * light, 1.0);
}
