#version 130

// Per-fragment Phong lighting with one spotlight.
// Spotlight1.position and Spotlight1.direction are given in world space and
// carried into eye space here with ViewMatrix, the space in which the vertex
// stage hands over position and normal; the eye then sits at the origin.

struct Spotlight
{
    float range;         // distance at which the light has faded out
    float cosInnerCone;  // full intensity inside this cone
    float cosOuterCone;  // no direct light outside this cone
    vec3 position;
    vec3 direction;
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
};

struct Material
{
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float shininess;
};

uniform mat4 ViewMatrix;
uniform Spotlight Spotlight1;
uniform Material Material1;
uniform sampler2D ColorMapSampler;

in vec3 eyePosition;
in vec3 eyeNormal;
in vec2 texCoord;

out vec4 fragmentColor;

void main()
{
    vec3 lightPosition = (ViewMatrix * vec4(Spotlight1.position, 1.0)).xyz;
    vec3 spotDirection = normalize(mat3(ViewMatrix) * Spotlight1.direction);

    vec3 toLight = lightPosition - eyePosition;
    float lightDistance = length(toLight);
    vec3 l = toLight / lightDistance;
    vec3 n = normalize(eyeNormal);
    vec3 v = normalize(-eyePosition);

    // Smooth fall-off from the inner to the outer cone, and a fade over range.
    float spot = smoothstep(Spotlight1.cosOuterCone, Spotlight1.cosInnerCone, dot(-l, spotDirection));
    float fade = clamp(1.0 - lightDistance * lightDistance / (Spotlight1.range * Spotlight1.range), 0.0, 1.0);
    float intensity = spot * fade;

    float diffuseFactor = max(dot(n, l), 0.0);
    float specularFactor = 0.0;
    if (diffuseFactor > 0.0)
        specularFactor = pow(max(dot(reflect(-l, n), v), 0.0), Material1.shininess);

    vec4 ambient = Spotlight1.ambient * Material1.ambient;
    vec4 diffuse = Spotlight1.diffuse * Material1.diffuse * diffuseFactor * intensity;
    vec4 specular = Spotlight1.specular * Material1.specular * specularFactor * intensity;

    vec4 color = texture(ColorMapSampler, texCoord);
    fragmentColor = vec4((ambient + diffuse).rgb * color.rgb + specular.rgb, color.a);
}
