/*
 * Stores named values and applies them as uniforms for a draw. A material's enabled keywords are
 * joined into a key, and Bind uses it to pick the shader program. Bind then writes in layers:
 * white defaults, the material's own values, and last the property block's, each replacing the one
 * before where names match. Uniforms stay in a GL program between draws, so the main texture and
 * colour are reset on every Bind.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/WhiteTexture.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

bool MaterialProperties::HasProperty(const std::string& in_name) const {
    return m_floats.contains(in_name) || m_vectors.contains(in_name) || m_textures.contains(in_name);
}

float MaterialProperties::GetFloat(const std::string& in_name, float in_fallback) const {
    auto found = m_floats.find(in_name);
    return found != m_floats.end() ? found->second : in_fallback;
}

glm::vec4 MaterialProperties::GetColor(const std::string& in_name, const glm::vec4& in_fallback) const {
    // Colours and vectors share this map, so GetVector can answer through here with its own
    // fallback.
    auto found = m_vectors.find(in_name);
    return found != m_vectors.end() ? found->second : in_fallback;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(const std::string& in_name) const {
    auto found = m_textures.find(in_name);
    // Null can mean that the name is not set or that it was set to a null texture.
    return found != m_textures.end() ? found->second : nullptr;
}

void MaterialProperties::Clear() {
    m_floats.clear();
    m_vectors.clear();
    m_textures.clear();
}

Material::Material(std::shared_ptr<Shader> in_shader) : m_shader(std::move(in_shader)) {
    // The name is taken once; SetShader later leaves it alone.
    if (m_shader != nullptr) m_name = m_shader->GetName();
}

std::shared_ptr<Material> Material::Create(std::string_view in_shaderName) {
    return std::make_shared<Material>(Shader::Find(in_shaderName));
}

void Material::EnableKeyword(const std::string& in_keyword) {
    // Already enabled: the key is still right and need not be rebuilt.
    if (!m_keywords.insert(in_keyword).second) return;
    m_keywordKey.clear();
    // The set iterates in sorted order, so enabling B then A gives the same key "A B" as A then B,
    // and both pick one variant.
    for (const std::string& keyword : m_keywords) m_keywordKey += (m_keywordKey.empty() ? "" : " ") + keyword;
}

void Material::DisableKeyword(const std::string& in_keyword) {
    if (m_keywords.erase(in_keyword) == 0) return;
    m_keywordKey.clear();
    // Must join just as EnableKeyword does, or the same set of keywords would give two different
    // keys.
    for (const std::string& keyword : m_keywords) m_keywordKey += (m_keywordKey.empty() ? "" : " ") + keyword;
}

namespace {

// io_unit carries on from call to call, so a block's textures do not land on units the material
// has filled. If both set the same extra texture, the material's takes unit 1 and the block's unit
// 2, and the uniform ends up at 2.
void BindValues(Shader& in_shader, unsigned in_program, const MaterialProperties& in_values, int& io_unit) {
    for (const auto& [name, value] : in_values.GetFloats()) {
        const int location = in_shader.GetUniform(in_program, name);
        if (location >= 0) glUniform1f(location, value);
    }
    for (const auto& [name, value] : in_values.GetVectors()) {
        const int location = in_shader.GetUniform(in_program, name);
        if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(value));
    }
    for (const auto& [name, texture] : in_values.GetTextures()) {
        const int location = in_shader.GetUniform(in_program, name);
        // Skipped before a unit is taken, so textures the program does not use cost none.
        if (location < 0) continue;
        // The main texture always sits in unit 0; others take the next free units.
        const int unit = name == Material::k_mainTexture ? 0 : io_unit++;
        glActiveTexture(GL_TEXTURE0 + unit);
        const unsigned id = texture != nullptr ? texture->GetGLTexture() : 0;
        // A null texture, or one without a GL id, is drawn as white.
        glBindTexture(GL_TEXTURE_2D, id != 0 ? id : GetWhiteTexture().GetGLTexture());
        glUniform1i(location, unit);
    }
}

} // namespace

unsigned Material::Bind(const glm::mat4& in_matrix, const MaterialPropertyBlock* in_block) const {
    if (m_shader == nullptr) return 0;
    const unsigned program = m_shader->GetProgram(m_keywordKey);
    // The caller must skip the draw on 0, as nothing has been bound.
    if (program == 0) return 0;
    // Must come before the glUniform calls, which write to the program in use.
    glUseProgram(program);
    glUniformMatrix4fv(m_shader->GetUniform(program, "u_matrix"), 1, GL_FALSE, glm::value_ptr(in_matrix));
    // Defaults first: white main texture and colour, so unset properties draw plainly.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GetWhiteTexture().GetGLTexture());
    glUniform1i(m_shader->GetUniform(program, k_mainTexture), 0);
    glUniform4f(m_shader->GetUniform(program, k_color), 1.0f, 1.0f, 1.0f, 1.0f);
    // Unit 0 is kept for the main texture.
    int unit = 1;
    BindValues(*m_shader, program, m_properties, unit);
    if (in_block != nullptr) BindValues(*m_shader, program, *in_block, unit);
    return program;
}

} // namespace engine
