/*
 * Holds the GLSL text of the camera picture and the face mask and registers three programs built
 * from it. One vertex shader serves all three, so both fragment shaders declare the same inputs.
 * The two picture programs share one fragment body and differ only in the text put before it,
 * which sets the float precision and the number of blur taps.
 */
#include "camera/render/CameraShaders.h"

#include "engine/render/Shader.h"

#include <string>

namespace game {

namespace {

// GLSL links these outputs to the fragment inputs by name and type, so a change here has to be
// made in both fragment sources. Only the mask reads the second texture coordinates.
constexpr const char* k_vertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv0;
layout(location = 2) in vec2 a_uv1;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec2 v_uv1;
out vec4 v_colour;
void main() {
    v_uv = a_uv0;
    v_uv1 = a_uv1;
    v_colour = a_colour;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// The order matters: DEFORM moves the coordinate before the first read, BEAUTIFY samples round the
// moved point, and TINT colours the smoothed result. In Magnify, amount 0.4 at half the radius
// gives 1 - 0.4 * 0.75 = 0.7, so the read lands at 0.35 of the radius; at the rim the factor
// reaches 1, which leaves no seam. In the blur, a neighbour differing by 0.1 in one channel weighs
// about 0.55, one differing by 0.5 almost nothing. The weights start at 1, so the division never
// meets zero.
constexpr const char* k_imageFragment = R"(
in vec2 v_uv;
in vec2 v_uv1;
in vec4 v_colour;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Color;
uniform vec4 _Deform_Points;
uniform vec4 _Deform_Radius_Amount;
uniform vec4 _Tint_Color;
uniform float _Tint_Luminance_Average;
uniform float _Tint_Luminance_Max;
uniform float _Tint_Luminance_Min;
uniform vec4 _Tint_Position_Radius;
uniform float _Tint_Rotation;
out vec4 o_colour;

const vec3 k_luma = vec3(0.2126, 0.7152, 0.0722);

// Pulls the picture towards the centre inside the radius: what is there looks bigger.
vec2 Magnify(vec2 uv, vec2 centre, float radius, float amount) {
    vec2 d = uv - centre;
    float r = length(d);
    if (radius <= 0.0 || r >= radius) return uv;
    float k = r / radius;
    return centre + d * (1.0 - amount * (1.0 - k * k));
}

void main() {
    vec2 uv = v_uv;
#ifdef DEFORM
    uv = Magnify(uv, _Deform_Points.xy, _Deform_Radius_Amount.x, _Deform_Radius_Amount.z);
    uv = Magnify(uv, _Deform_Points.zw, _Deform_Radius_Amount.y, _Deform_Radius_Amount.w);
#endif
    vec3 colour = texture(_MainTex, uv).rgb;
#ifdef BEAUTIFY
    // Neighbours alike in colour are averaged, edges (eyes, lips) keep their contrast.
    vec2 texel = _MainTex_TexelSize.xy * 1.5;
    vec3 sum = colour;
    float weights = 1.0;
    for (int i = 0; i < TAPS; ++i) {
        float a = 6.2831853 * float(i) / float(TAPS);
        float ring = 1.0 + float(i % 3);
        vec3 c = texture(_MainTex, uv + vec2(cos(a), sin(a)) * texel * ring).rgb;
        vec3 diff = c - colour;
        float w = exp(-dot(diff, diff) * 60.0);
        sum += c * w;
        weights += w;
    }
    colour = mix(colour, sum / weights, 0.75) * 1.03;
#endif
#ifdef TINT
    vec2 p = uv - _Tint_Position_Radius.xy;
    float s = sin(-_Tint_Rotation);
    float c = cos(-_Tint_Rotation);
    p = vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    float e = length(p / max(_Tint_Position_Radius.zw, vec2(0.0001)));
    float inside = 1.0 - smoothstep(0.75, 1.0, e);
    float light = clamp((dot(colour, k_luma) - _Tint_Luminance_Min) /
                        max(0.02, _Tint_Luminance_Max - _Tint_Luminance_Min), 0.0, 1.0);
    vec3 tinted = _Tint_Color.rgb * mix(0.55, 1.2, light);
    colour = mix(colour, tinted, inside * _Tint_Color.a * 0.6);
#endif
    o_colour = vec4(colour, 1.0) * v_colour * _Color;
}
)";

// The floor of 0.05 keeps an evenly lit face from being divided by almost nothing. With _Min 0.2,
// _Max 0.6 and _Average 0.4, a face value of 0.4 becomes 0.2 / 0.4 * 0.8 + 0.11 = 0.51. The
// stretch comes before the mix, so the art keeps its own colours. The art's alpha only chooses
// between art and face; the output alpha comes from the vertex colour and _Color.
constexpr const char* k_maskFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec2 v_uv1;
in vec4 v_colour;
uniform sampler2D _MainTex;
uniform sampler2D _Face;
uniform vec4 _Color;
uniform float _Min;
uniform float _Max;
uniform float _Average;
out vec4 o_colour;
void main() {
    vec4 art = texture(_MainTex, v_uv);
    vec3 face = texture(_Face, v_uv1).rgb;
    // The face's light spread over the full range, so a dim room still shows a bright face.
    float spread = max(0.05, _Max - _Min);
    face = clamp((face - vec3(_Min)) / spread * 0.8 + vec3(0.1 + 0.1 * (0.5 - _Average)), 0.0, 1.0);
    vec3 colour = mix(face, art.rgb, art.a);
    o_colour = vec4(colour, 1.0) * v_colour * _Color;
    if (o_colour.a <= 0.0) discard;
}
)";

} // namespace

void RegisterCameraShaders() {
    // The prefix has to come first: GLSL ES wants a default float precision before a fragment
    // shader declares floats, and the blur loop needs TAPS defined.
    engine::Shader::Register(k_cameraImageLowShader, k_vertexSource,
                             std::string("precision mediump float;\n#define TAPS 4\n") + k_imageFragment);
    // Twelve taps stand 30 degrees apart, four on each ring of 1.5, 3 and 4.5 pixels.
    engine::Shader::Register(k_cameraImageHighShader, k_vertexSource,
                             std::string("precision highp float;\n#define TAPS 12\n") + k_imageFragment);
    engine::Shader::Register(k_faceMaskShader, k_vertexSource, k_maskFragment);
}

} // namespace game
