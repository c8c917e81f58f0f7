#include "hair/head/HairShader.h"

#include "engine/render/Shader.h"

namespace game {

namespace {

constexpr const char* k_vertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv0;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv0;
    v_colour = a_colour;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// The glow lifts the hair's own colour towards a warm white and adds a soft sheen, so a glowing
// lock stays its colour and reads as lit rather than washed out.
constexpr const char* k_fragmentSource = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _GlowFactor;
out vec4 o_colour;
void main() {
    vec4 hair = texture(_MainTex, v_uv) * v_colour * _Color;
    if (hair.a <= 0.0) discard;
    vec3 shine = vec3(1.0, 0.94, 0.78);
    float glow = clamp(_GlowFactor, 0.0, 1.0);
    vec3 lit = mix(hair.rgb, shine, 0.45 * glow) + 0.12 * glow * shine;
    o_colour = vec4(min(lit, vec3(1.0)), hair.a);
}
)";

} // namespace

void RegisterHairShader() { engine::Shader::Register(k_hairShader, k_vertexSource, k_fragmentSource); }

} // namespace game
