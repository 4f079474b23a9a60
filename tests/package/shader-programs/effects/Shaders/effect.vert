#version 130

// A quad over the whole viewport, from gl_VertexID alone.

out vec2 coordinate;

void main()
{
    coordinate = vec2(gl_VertexID % 2, gl_VertexID / 2);
    gl_Position = vec4(coordinate * 2.0 - 1.0, 0.0, 1.0);
}
