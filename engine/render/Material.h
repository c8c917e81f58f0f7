#pragma once
// What a renderer draws with: a shader, a main texture and colour, named float, colour, vector
// and texture properties (uniforms of the same name) and keywords that pick a shader variant.
// Materials are shared (std::shared_ptr); a renderer that wants its own values either copies
// the material or sets a MaterialPropertyBlock, which overrides properties for that renderer
// only without breaking batching of the others. Main thread.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Shader;
class Texture;

// Named property values; shared by materials and property blocks.
class MaterialProperties {
public:
    void SetFloat(const std::string& in_name, float in_value) { m_floats[in_name] = in_value; }
    void SetColor(const std::string& in_name, const glm::vec4& in_value) { m_vectors[in_name] = in_value; }
    void SetVector(const std::string& in_name, const glm::vec4& in_value) { m_vectors[in_name] = in_value; }
    void SetTexture(const std::string& in_name, std::shared_ptr<Texture> in_value) { m_textures[in_name] = std::move(in_value); }

    bool HasProperty(const std::string& in_name) const;
    // The value, or in_fallback when the property is not set.
    float GetFloat(const std::string& in_name, float in_fallback = 0.0f) const;
    glm::vec4 GetColor(const std::string& in_name, const glm::vec4& in_fallback = glm::vec4(1.0f)) const;
    glm::vec4 GetVector(const std::string& in_name, const glm::vec4& in_fallback = glm::vec4(0.0f)) const {
        return GetColor(in_name, in_fallback);
    }
    std::shared_ptr<Texture> GetTexture(const std::string& in_name) const;
    bool IsEmpty() const { return m_floats.empty() && m_vectors.empty() && m_textures.empty(); }
    void Clear();

    const std::map<std::string, float>& GetFloats() const { return m_floats; }
    const std::map<std::string, glm::vec4>& GetVectors() const { return m_vectors; }
    const std::map<std::string, std::shared_ptr<Texture>>& GetTextures() const { return m_textures; }

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, glm::vec4> m_vectors;  // colours and vectors
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

// Per-renderer overrides of material properties.
using MaterialPropertyBlock = MaterialProperties;

class Material {
public:
    static constexpr const char* k_mainTexture = "_MainTex";
    static constexpr const char* k_color = "_Color";

    explicit Material(std::shared_ptr<Shader> in_shader);
    // A material of a built-in shader by name ("Sprite", "UI", ...).
    static std::shared_ptr<Material> Create(std::string_view in_shaderName);
    // An independent copy (same shader, same values).
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }
    Material(const Material&) = default;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string in_name) { m_name = std::move(in_name); }
    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> in_shader) { m_shader = std::move(in_shader); }

    std::shared_ptr<Texture> GetMainTexture() const { return m_properties.GetTexture(k_mainTexture); }
    void SetMainTexture(std::shared_ptr<Texture> in_texture) { m_properties.SetTexture(k_mainTexture, std::move(in_texture)); }
    glm::vec4 GetColor() const { return m_properties.GetColor(k_color); }
    void SetColor(const glm::vec4& in_colour) { m_properties.SetColor(k_color, in_colour); }

    void SetFloat(const std::string& in_name, float in_value) { m_properties.SetFloat(in_name, in_value); }
    float GetFloat(const std::string& in_name) const { return m_properties.GetFloat(in_name); }
    void SetColor(const std::string& in_name, const glm::vec4& in_value) { m_properties.SetColor(in_name, in_value); }
    glm::vec4 GetColor(const std::string& in_name) const { return m_properties.GetColor(in_name); }
    void SetVector(const std::string& in_name, const glm::vec4& in_value) { m_properties.SetVector(in_name, in_value); }
    glm::vec4 GetVector(const std::string& in_name) const { return m_properties.GetVector(in_name); }
    void SetTexture(const std::string& in_name, std::shared_ptr<Texture> in_value) { m_properties.SetTexture(in_name, std::move(in_value)); }
    std::shared_ptr<Texture> GetTexture(const std::string& in_name) const { return m_properties.GetTexture(in_name); }
    bool HasProperty(const std::string& in_name) const { return m_properties.HasProperty(in_name); }
    const MaterialProperties& GetProperties() const { return m_properties; }

    // Keywords select the shader variant compiled with those #defines.
    void EnableKeyword(const std::string& in_keyword);
    void DisableKeyword(const std::string& in_keyword);
    bool IsKeywordEnabled(const std::string& in_keyword) const { return m_keywords.contains(in_keyword); }
    // The enabled keywords, sorted and joined by spaces (the variant key).
    const std::string& GetKeywordKey() const { return m_keywordKey; }

    // Binds the program and every property for a draw; in_block (may be null) overrides.
    // Answers the program, 0 when the shader cannot be used.
    unsigned Bind(const glm::mat4& in_matrix, const MaterialPropertyBlock* in_block) const;

private:
    std::string m_name;
    std::shared_ptr<Shader> m_shader;
    MaterialProperties m_properties;
    std::set<std::string> m_keywords;
    std::string m_keywordKey;
};

} // namespace engine
