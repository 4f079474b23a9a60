#version 140

// A quad over the whole viewport, made from gl_VertexID alone: it needs no
// vertex buffer, though a vertex array (an empty one) must still be bound.

out vec2 textureCoordinate;

void main()
{
    vec2 corner = vec2(gl_VertexID % 2, gl_VertexID / 2);
    textureCoordinate = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
