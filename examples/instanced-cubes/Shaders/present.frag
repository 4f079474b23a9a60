#version 140

// The picture drawn into the framebuffer object, texel for texel.

uniform sampler2D Picture;

in vec2 textureCoordinate;

out vec4 fragmentColor;

void main()
{
    fragmentColor = texture(Picture, textureCoordinate);
}
