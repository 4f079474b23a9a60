#version 150

layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

// The vertex stage hands on a vec3 a corner.
in vec4 colour[];

out vec3 cornerColour;

void main()
{
    for (int corner = 0; corner < 3; ++corner)
    {
        cornerColour = colour[corner].rgb;
        gl_Position = gl_in[corner].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
