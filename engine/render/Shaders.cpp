/*
 * Holds the GLSL text of the renderer's programs and looks a vertex and fragment pair up by name.
 * None of the sources has a #version line, so that line, and any of the defines ALPHA_CUTOFF,
 * SPOT_LIGHTS and SCENE_TEXTURE, must be put in front before compiling. Vertex stages are shared
 * between programs, so renaming or retyping one of their outputs means changing every fragment
 * source paired with it in the table. Find hands out pointers into that constant table.
 */
#include "engine/render/Shaders.h"

#include <array>

namespace engine::shaders {
namespace {

// Mesh vertex layout: 0 position, 1 normal, 2 uv, 3 colour, 4..7 per-instance model matrix.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
out float v_ObjectY;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    // Inverse transpose of rotation x scale without a matrix inverse: divide by the squared scales.
    mat3 m = mat3(a_Model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    v_Normal = normalize(m * (a_Normal / max(scale2, vec3(1e-12))));
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_ObjectY = world.y - a_Model[3].y;
    gl_Position = u_ViewProj * world;
}
)";

// The light angle is remapped from -1..1 to 0..1, so a surface side-on to the light gets 0.5. With
// threshold 0.5 and smoothness 0.05 the step from shade to light runs from 0.45 to 0.55;
// smoothness must stay above 0, because smoothstep is undefined for equal edges. For the same
// reason a spot light's cone cosine must be below its penumbra cosine. Shadows scale only the lit
// share, so shaded sides stay at the ambient colour, and they fade over the last tenth of the
// shadow distance: from 45 to 50 when it is 50. u_SpotLightCount must not exceed the four array
// slots.
constexpr std::string_view kToonFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in float v_ObjectY;
out vec4 o_Color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _DiffColor;
uniform vec4 _ScreenColor;
uniform vec4 _EmissionColor;
uniform float _ToonThreshold;
uniform float _ToonSmoothness;
uniform float _Ratio;
uniform vec4 _RatioColor;
// Below -1e5: "_Ratio" is a height within each drawn part; above: the world height it is measured
// from (a body drawn part by part is measured from its feet).
uniform float _RatioWorldBase;
uniform float _Cutoff;
uniform sampler2D _SceneTexture;
uniform float _SceneTextureBlend;

uniform vec4 _SpotLightPositions[4];
uniform vec4 _SpotLightDirections[4];
uniform float _SpotLightConeCoses[4];
uniform float _SpotLightPenumbraCoses[4];
uniform vec4 _SpotLightColors[4];
uniform float _SpotLightIntensities[4];
// Lights past the last lit slot: a software rasteriser runs a loop's body for every pixel until the
// bound, skipped slots included.
uniform int u_SpotLightCount;

uniform vec3 u_CameraPos;
uniform vec3 u_CameraForward;
uniform vec2 u_ScreenSize;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform highp sampler2DShadow u_ShadowMap;
uniform mat4 u_ShadowMatrix[2];
uniform int u_CascadeCount;
uniform float u_CascadeSplit;
uniform float u_ShadowDistance;
uniform float u_ShadowStrength;
uniform float u_ReceiveShadows;

float ShadowFactor(vec3 n) {
    if (u_CascadeCount == 0 || u_ReceiveShadows < 0.5) return 1.0;
    float depth = dot(v_WorldPos - u_CameraPos, u_CameraForward);
    if (depth > u_ShadowDistance) return 1.0;
    int cascade = (u_CascadeCount > 1 && depth > u_CascadeSplit) ? 1 : 0;
    vec4 p = u_ShadowMatrix[cascade] * vec4(v_WorldPos + n * 0.02, 1.0);
    vec3 uvz = p.xyz / p.w;
    // One tap: with linear filtering a depth-compare fetch already blends the four nearest texels'
    // tests, and each further tap is a full texture fetch per pixel on a software rasteriser.
    float lit = texture(u_ShadowMap, uvz);
    float fade = clamp((u_ShadowDistance - depth) / (u_ShadowDistance * 0.1), 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec4 albedo = _Color * _DiffColor * texture(_MainTex, v_Uv) * v_Color;
#ifdef ALPHA_CUTOFF
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float halfLambert = dot(n, u_LightDir) * 0.5 + 0.5;
    float toon = smoothstep(_ToonThreshold - _ToonSmoothness, _ToonThreshold + _ToonSmoothness, halfLambert);
    float shadow = ShadowFactor(n);
    toon *= mix(1.0, shadow, u_ShadowStrength);
    // The lit side shows the material's own colour under the light; the shaded side the ambient.
    vec3 light = mix(u_Ambient, u_LightColor, toon);
#ifdef SPOT_LIGHTS
    for (int i = 0; i < u_SpotLightCount; ++i) {
        if (_SpotLightIntensities[i] <= 0.0) continue;
        vec3 toLight = _SpotLightPositions[i].xyz - v_WorldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 0.0001);
        float cosAngle = dot(-l, normalize(_SpotLightDirections[i].xyz));
        float cone = smoothstep(_SpotLightConeCoses[i], _SpotLightPenumbraCoses[i], cosAngle);
        float range = _SpotLightPositions[i].w;
        float atten = range > 0.0 ? clamp(1.0 - dist / range, 0.0, 1.0) : 1.0;
        float d = step(0.0, dot(n, l));
        light += _SpotLightColors[i].rgb * _SpotLightIntensities[i] * cone * atten * d;
    }
#endif
    vec3 c = albedo.rgb * light + _EmissionColor.rgb;
    float ratioY = _RatioWorldBase > -1e5 ? v_WorldPos.y - _RatioWorldBase : v_ObjectY;
    if (ratioY > _Ratio) c = mix(c, _RatioColor.rgb, _RatioColor.a);
    c = vec3(1.0) - (vec3(1.0) - c) * (vec3(1.0) - _ScreenColor.rgb * _ScreenColor.a);
#ifdef SCENE_TEXTURE
    c = mix(c, texture(_SceneTexture, gl_FragCoord.xy / u_ScreenSize).rgb, _SceneTextureBlend);
#endif
    o_Color = vec4(c, albedo.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in float v_ObjectY;
out vec4 o_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _ScreenColor;
uniform float _Cutoff;
// Tint of a light's visible beam (search-light cones).
uniform vec4 _SpotLightColor;
uniform float _SpotLightIntensity;
void main() {
    vec4 c = _Color * texture(_MainTex, v_Uv) * v_Color;
    c.rgb *= _SpotLightColor.rgb * _SpotLightIntensity;
#ifdef ALPHA_CUTOFF
    if (c.a < _Cutoff) discard;
#endif
    c.rgb = vec3(1.0) - (vec3(1.0) - c.rgb) * (vec3(1.0) - _ScreenColor.rgb * _ScreenColor.a);
    o_Color = c;
}
)";

// The attribute locations match kMeshVertex, so the same mesh and instance buffers can feed both.
// A mat4 attribute takes four locations, here 4 to 7.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0)); }
)";

// The colour is a constant; what the pass contributes is the depth written by the rasteriser.
// Nothing is discarded, so a mesh drawn with this casts the shadow of its full shape, whatever its
// texture's alpha.
constexpr std::string_view kShadowFragment = R"(
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

// Full-screen triangle from the vertex id.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view direction runs from the near to the far point of the pixel, not from the camera
// position, so it also holds for an orthographic camera. With _TopExponent 0.5, a direction of
// height 0.25 is blended half way to the top colour. The exponents must be above 0, since pow(0,
// 0) is undefined at the horizon. The triangle lies at depth 1, so a depth test against a buffer
// cleared to 1 must let equal depths pass.
constexpr std::string_view kSkyFragment = R"(
in vec2 v_Ndc;
out vec4 o_Color;
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _TopExponent;
uniform float _BottomExponent;
void main() {
    vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec4 near = u_InvViewProj * vec4(v_Ndc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(y, _TopExponent))
                      : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-y, _BottomExponent));
    o_Color = vec4(c, 1.0);
}
)";

// World-space (particles, trails, lines) or screen-space (UI) geometry: position, uv, colour.
constexpr std::string_view kDynamicVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// Fully transparent pixels are discarded rather than blended, so they write no depth either.
constexpr std::string_view kDynamicFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 c = _Color * texture(_MainTex, v_Uv) * v_Color;
    if (c.a <= 0.0) discard;
    o_Color = c;
}
)";

constexpr std::string_view kComposeFragment = R"(
in vec2 v_Ndc;
out vec4 o_Color;
uniform sampler2D u_Source;
uniform float u_Weight;
uniform float u_Exposure;
uniform float u_Contrast;
uniform float u_Saturation;
uniform vec4 u_Filter;
uniform float u_Vignette;
void main() {
    vec2 uv = v_Ndc * 0.5 + 0.5;
    vec3 src = texture(u_Source, uv).rgb;
    vec3 c = src * exp2(u_Exposure);
    c = (c - 0.5) * u_Contrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, u_Saturation) * u_Filter.rgb;
    c *= 1.0 - u_Vignette * smoothstep(0.4, 1.4, length(v_Ndc));
    o_Color = vec4(clamp(mix(src, c, u_Weight), 0.0, 1.0), 1.0);
}
)";

// The finished frame copied to the window. A drawn copy instead of glBlitFramebuffer: software
// rasterisers compile a fresh blit shader for that on every start, while this one is cached.
constexpr std::string_view kPresentFragment = R"(
in vec2 v_Ndc;
out vec4 o_Color;
uniform sampler2D u_Source;
uniform int u_Scaled;
void main() {
    o_Color = u_Scaled != 0 ? texture(u_Source, v_Ndc * 0.5 + 0.5)
                            : texelFetch(u_Source, ivec2(gl_FragCoord.xy), 0);
}
)";

// Particles, Lines and UI use the same two sources under separate names, so an edit to the dynamic
// shaders changes all three.
constexpr std::array<Source, 9> kSources{{
    {"Toon", kMeshVertex, kToonFragment},
    {"Unlit", kMeshVertex, kUnlitFragment},
    {"Sky", kFullScreenVertex, kSkyFragment},
    {"Particles", kDynamicVertex, kDynamicFragment},
    {"Lines", kDynamicVertex, kDynamicFragment},
    {"UI", kDynamicVertex, kDynamicFragment},
    {"ShadowDepth", kShadowVertex, kShadowFragment},
    {"Compose", kFullScreenVertex, kComposeFragment},
    {"Present", kFullScreenVertex, kPresentFragment},
}};

}  // namespace

// The match is exact and case-sensitive, and an unknown name gives null. The table has static
// storage, so the returned pointer stays valid for the whole run and must not be freed.
const Source* Find(std::string_view name) {
    for (auto& s : kSources)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine::shaders
