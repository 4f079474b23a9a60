#version 140

// One cube of a square grid per instance: gl_InstanceID picks its place in
// the grid and its tint. The camera's matrices come from the uniform block
// Camera, which the scene fills once a frame.

layout(std140) uniform Camera
{
    mat4 Projection;
    mat4 View;
};

uniform int GridSize;  // cubes along each side of the grid

const float Spacing = 1.6;

in vec3 VertexPosition;
in vec3 VertexNormal;

out vec3 normal;
out vec3 tint;

void main()
{
    vec2 cell = vec2(gl_InstanceID % GridSize, gl_InstanceID / GridSize);
    vec2 offset = (cell - 0.5 * float(GridSize - 1)) * Spacing;
    // Red grows from left to right, green from bottom to top.
    tint = vec3(0.25 + 0.75 * cell / float(GridSize - 1), 0.7);
    normal = VertexNormal;
    gl_Position = Projection * View * vec4(VertexPosition + vec3(offset, 0.0), 1.0);
}
