#version 150

// Each triangle as it came: the geometry stage only hands it on.

layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 colour[];

out vec3 cornerColour;

void main()
{
    for (int corner = 0; corner < 3; ++corner)
    {
        cornerColour = colour[corner];
        gl_Position = gl_in[corner].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
