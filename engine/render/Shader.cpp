/*
 * Turns GLSL sources into GL programs and sets up the vertex layout they read. Shaders live in one
 * process-wide map by name, filled by Register or by Find at the first request for a built-in.
 * Each shader keeps a map of variants by keyword string: GetProgram compiles a variant at first
 * use, and GetUniform caches locations inside it. Failures are remembered as well, as a null
 * shader or a failed variant, so a draw repeated each frame neither recompiles nor logs again.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Vertex.h"

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Has no #version line, because Compile puts one in front and GLSL accepts it only at the very
// start. v_world is the position before u_matrix, so a clip rectangle must be given in that same
// space.
constexpr const char* k_vertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv0;
layout(location = 2) in vec2 a_uv1;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_colour;
out vec2 v_world;
void main() {
    v_uv = a_uv0;
    v_colour = a_colour;
    v_world = a_position.xy;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// One fragment source; the built-in shaders differ by the defines they add.
constexpr const char* k_fragmentSource = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
in vec2 v_world;
uniform sampler2D _MainTex;
uniform vec4 _Color;
#ifdef CLIP_RECT
uniform vec4 _ClipRect;  // xMin, yMin, xMax, yMax in the space of the vertices
#endif
out vec4 o_colour;
void main() {
#ifdef CLIP_RECT
    if (v_world.x < _ClipRect.x || v_world.y < _ClipRect.y || v_world.x > _ClipRect.z || v_world.y > _ClipRect.w) discard;
#endif
    vec4 texel = texture(_MainTex, v_uv);
#ifdef TEXT
    o_colour = vec4(v_colour.rgb, v_colour.a * texel.a) * _Color;
#else
    o_colour = texel * v_colour * _Color;
#endif
    if (o_colour.a <= 0.0) discard;
}
)";

// The defines go in front of the shared fragment source. With TEXT only the texel's alpha counts:
// vertex alpha 0.5, texel alpha 0.5 and _Color alpha 1 give 0.25, while the rgb comes from the
// vertex colour and _Color.
struct BuiltIn {
    const char* m_name;
    const char* m_defines;
};
constexpr BuiltIn k_builtIns[] = {
    {"Sprite", ""},
    {"Unlit/VertexColour", ""},
    {"UI", ""},
    {"Text", "#define TEXT\n"},
};

// Returns 0 after logging when the stage does not compile; otherwise the caller owns the shader
// object and must delete it.
unsigned CompileStage(GLenum in_stage, const std::string& in_source, const std::string& in_shader) {
    const GLuint shader = glCreateShader(in_stage);
    const char* text = in_source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("Shader::Compile", "'{}' {} stage does not compile: {}", in_shader,
                   in_stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Leaves the new vertex array and both buffers bound. The attribute numbers 0 to 3 must match the
// layout locations in the vertex sources, and the types must match Vertex, so change them
// together.
void CreateVertexArray(unsigned& out_vao, unsigned& out_vertexBuffer, unsigned& out_indexBuffer) {
    glGenVertexArrays(1, &out_vao);
    glGenBuffers(1, &out_vertexBuffer);
    glGenBuffers(1, &out_indexBuffer);
    glBindVertexArray(out_vao);
    glBindBuffer(GL_ARRAY_BUFFER, out_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
    // buffer has to be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, m_position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, m_uv0)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, m_uv1)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, m_colour)));
}

// Writes into whichever buffer is bound to in_target, so the caller binds it first; the index
// buffer binding belongs to the vertex array. Capacity at least doubles when it grows, to keep
// reallocations rare: from 1000 bytes, a request for 1500 gives 2000 and one for 5000 gives 5000.
void FillGrowingBuffer(unsigned in_target, std::size_t& io_capacity, const void* in_data, std::size_t in_bytes) {
    if (in_bytes > io_capacity) {
        io_capacity = std::max(in_bytes, io_capacity * 2);
        // New storage drops the old contents, which is harmless here as the data is written from
        // offset 0 just after.
        glBufferData(in_target, static_cast<GLsizeiptr>(io_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (in_bytes > 0) glBufferSubData(in_target, 0, static_cast<GLsizeiptr>(in_bytes), in_data);
}

Shader::Shader(std::string in_name, std::string in_vertexSource, std::string in_fragmentSource)
    : m_name(std::move(in_name)), m_vertexSource(std::move(in_vertexSource)),
      m_fragmentSource(std::move(in_fragmentSource)) {}

Shader::~Shader() {
    // The static map holds shaders until the process exits, when the GL context may already be
    // gone; GL calls are made only while one is current.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    for (auto& [keywords, variant] : m_variants) {
        if (variant.m_program != 0) glDeleteProgram(variant.m_program);
    }
}

namespace {

// Shaders are GL programs shared by the whole process, as the GL context is.
std::unordered_map<std::string, std::shared_ptr<Shader>>& Shaders() {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> s_shaders;
    return s_shaders;
}

} // namespace

void Shader::Register(std::string in_name, std::string in_vertexSource, std::string in_fragmentSource) {
    auto& shaders = Shaders();
    // A null entry is the mark Find leaves for an unknown name. It counts as free, so a shader
    // registered after a failed lookup still takes its place.
    if (auto found = shaders.find(in_name); found != shaders.end() && found->second != nullptr) {
        const Shader& known = *found->second;
        if (known.m_vertexSource == in_vertexSource && known.m_fragmentSource == in_fragmentSource) return;
        Log::Warning("Shader::Register", "'{}' is already known; the first one stays", in_name);
        return;
    }
    auto shader = std::make_shared<Shader>(in_name, std::move(in_vertexSource), std::move(in_fragmentSource));
    shaders[std::move(in_name)] = std::move(shader);
}

std::shared_ptr<Shader> Shader::Find(std::string_view in_name) {
    auto& s_shaders = Shaders();
    if (auto found = s_shaders.find(std::string(in_name)); found != s_shaders.end()) return found->second;
    for (const BuiltIn& builtIn : k_builtIns) {
        if (in_name == builtIn.m_name) {
            auto shader = std::make_shared<Shader>(builtIn.m_name, k_vertexSource,
                                                   std::string(builtIn.m_defines) + k_fragmentSource);
            s_shaders.emplace(builtIn.m_name, shader);
            return shader;
        }
    }
    Log::Error("Shader::Find", "no shader named '{}'; the material draws nothing", in_name);
    // Remembering the null makes later lookups of this name return at once, without a second log
    // line.
    s_shaders.emplace(std::string(in_name), nullptr);
    return nullptr;
}

unsigned Shader::GetProgram(const std::string& in_keywords) {
    // Compares the text, not the pointer, so equal keywords in another string also hit.
    if (m_lastKeywords != nullptr && *m_lastKeywords == in_keywords) return m_lastVariant->m_program;
    auto [found, added] = m_variants.try_emplace(in_keywords);
    Variant& variant = found->second;
    // Without a context the variant stays empty but not failed, so a later call tries again. A
    // real compile failure sets m_failed and is not repeated.
    if (added || (variant.m_program == 0 && !variant.m_failed)) {
        if (SDL_GL_GetCurrentContext() == nullptr) return 0;
        variant.m_program = Compile(in_keywords);
        variant.m_failed = variant.m_program == 0;
    }
    // Pointers to the key and value of an unordered_map stay valid when it rehashes, and variants
    // are not erased while the shader lives.
    m_lastKeywords = &found->first;
    m_lastVariant = &variant;
    return variant.m_program;
}

int Shader::GetUniform(unsigned in_program, const std::string& in_name) {
    Variant* variant = m_lastVariant != nullptr && m_lastVariant->m_program == in_program ? m_lastVariant : nullptr;
    if (variant == nullptr) {
        // The program may belong to a variant other than the last one used, so all are searched
        // before giving up.
        for (auto& [keywords, candidate] : m_variants) {
            if (candidate.m_program == in_program) variant = &candidate;
        }
    }
    if (variant == nullptr || in_program == 0) return -1;
    auto found = variant->m_uniforms.find(in_name);
    if (found != variant->m_uniforms.end()) return found->second;
    const int location = glGetUniformLocation(in_program, in_name.c_str());
    // A location of -1, for a uniform the program lacks or the linker removed, is cached too.
    // glUniform calls ignore -1, so callers need not test for it.
    variant->m_uniforms.emplace(in_name, location);
    return location;
}

// Splits the keywords at spaces and skips empty pieces: "A B" gives "#define A" and "#define B",
// each on its own line. Both stages get the same defines.
unsigned Shader::Compile(const std::string& in_keywords) {
    std::string defines;
    std::size_t start = 0;
    while (start < in_keywords.size()) {
        std::size_t end = in_keywords.find(' ', start);
        if (end == std::string::npos) end = in_keywords.size();
        if (end > start) defines += "#define " + in_keywords.substr(start, end - start) + "\n";
        start = end + 1;
    }
    const std::string header = "#version 300 es\n" + defines;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, header + m_vertexSource, m_name);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, header + m_fragmentSource, m_name);
    // One stage may have compiled while the other failed, so the one that exists is freed here.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them together with the
    // program. Doing it before the link check covers both outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error("Shader::Compile", "'{}' with keywords '{}' does not link: {}", m_name, in_keywords, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine
