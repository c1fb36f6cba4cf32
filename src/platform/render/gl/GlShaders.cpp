// Shader text. Positions arrive relative to the camera (see DrawList.h), so
// floats keep their precision however far down the road the camera is.
#include "platform/render/gl/GlShaders.h"

namespace zel {

namespace {

// Builds the GLSL source of a shader stage by putting a generated header, made of the version line
// and a few defines, in front of one fixed body per stage. The defines follow from the shader kind
// and the local light flag, and the fragment body's conditional blocks keep or drop lighting, the
// alpha discard and the local light loop accordingly. The vertex body passes position, normal, uv
// and colour on through the v variables, whose names and types must match in both bodies or the
// program does not link.
const char* kVertexBody = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec3 aNormal0;
layout(location = 9) in vec3 aNormal1;
layout(location = 10) in vec3 aNormal2;

uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // xy scale, zw offset

out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 p = model * vec4(aPosition, 1.0);
    vPosition = p.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * p;
}
)";

// The array sizes cap a view at two directional and four local lights, and lighting() repeats both
// numbers, so they change together. A local light at half its range gets 0.5 * 0.5, a quarter of
// its colour. No cosine lies below -1, so a uLocalCosOuter of -1.5 or less means a light without a
// cone. With an outer cosine of 0.5 the cone reaches full strength at 0.65.
const char* kFragmentBody = R"(
precision highp float;
in vec3 vPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uCutoff;
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDirection[2];
uniform vec3 uDirColor[2];
uniform int uLocalCount;
uniform vec3 uLocalPosition[4];
uniform vec3 uLocalColor[4];
uniform vec3 uLocalDirection[4];
uniform float uLocalRange[4];
uniform float uLocalCosOuter[4];

layout(location = 0) out vec4 fragColor;

// The two directional slots are summed unrolled: an unused slot has zero
// colour (the device zeroes it), so it adds exactly nothing. A loop bounded by
// a uniform costs a software rasteriser more than the light itself.
vec3 lighting(vec3 n) {
    vec3 light = uAmbient;
    light += uDirColor[0] * max(dot(n, -uDirDirection[0]), 0.0);
    light += uDirColor[1] * max(dot(n, -uDirDirection[1]), 0.0);
#ifdef LOCAL_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uLocalCount) break;
        vec3 d = uLocalPosition[i] - vPosition;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fade = clamp(1.0 - dist / max(uLocalRange[i], 1e-4), 0.0, 1.0);
        float spot = 1.0;
        if (uLocalCosOuter[i] > -1.5) {
            float inner = mix(uLocalCosOuter[i], 1.0, 0.3);
            spot = smoothstep(uLocalCosOuter[i], inner, dot(-l, uLocalDirection[i]));
        }
        light += uLocalColor[i] * max(dot(n, l), 0.0) * fade * fade * spot;
    }
#endif
    return light;
}

void main() {
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
#ifdef CUTOUT
    if (base.a < uCutoff) discard;
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColor = vec4(base.rgb * lighting(n), base.a);
#else
    fragColor = base;
#endif
}
)";

// GLSL wants the version line before anything else, so the defines are appended after it. A cutout
// kind gets both LIT and CUTOUT.
std::string header(ShaderKind kind, GlslTarget target, bool localLights) {
    std::string s = target == GlslTarget::Es300 ? "#version 300 es\n" : "#version 330 core\n";
    if (kind == ShaderKind::Lit || kind == ShaderKind::Cutout) s += "#define LIT 1\n";
    if (kind == ShaderKind::Cutout) s += "#define CUTOUT 1\n";
    if (localLights && shaderKindIsLit(kind)) s += "#define LOCAL_LIGHTS 1\n";
    return s;
}

}  // namespace

// header() repeats this test for LIT. A new lit kind has to be added in both places, or its
// LOCAL_LIGHTS block would compile without lighting() being called.
bool shaderKindIsLit(ShaderKind kind) { return kind == ShaderKind::Lit || kind == ShaderKind::Cutout; }

std::string vertexShaderSource(ShaderKind kind, GlslTarget target, bool localLights) {
    return header(kind, target, localLights) + kVertexBody;
}
std::string fragmentShaderSource(ShaderKind kind, GlslTarget target, bool localLights) {
    return header(kind, target, localLights) + kFragmentBody;
}

}  // namespace zel
