#pragma once
// A GLSL ES 3.00 program family: one vertex and fragment source, compiled once per keyword set
// (each keyword becomes a #define), lazily at first use. Every shader reads one vertex layout
// (engine/render/Vertex.h) and the uniforms u_matrix (clip from object space), _MainTex and
// _Color; further named uniforms come from material properties. Built-in shaders: "Sprite"
// (texture x colour), "Unlit/VertexColour" (texture x vertex colour), "UI" (with rect
// clipping, keyword CLIP_RECT) and "Text" (glyph coverage x vertex colour). Shared by
// materials through std::shared_ptr; GL objects die with the last owner. Main thread.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Shader {
public:
    Shader(std::string in_name, std::string in_vertexSource, std::string in_fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // A built-in or registered shader by name, shared; null (logged once) for an unknown name.
    static std::shared_ptr<Shader> Find(std::string_view in_name);
    // Adds a shader that Find answers from now on (a module's own GLSL ES 3.00 sources, without
    // the #version line). Registering the same sources again does nothing; other sources under
    // a known name are refused and logged.
    static void Register(std::string in_name, std::string in_vertexSource, std::string in_fragmentSource);

    const std::string& GetName() const { return m_name; }

    // The program for a sorted keyword list joined by spaces ("" for none); 0 (logged once)
    // when it does not compile or no GL context is current.
    unsigned GetProgram(const std::string& in_keywords);
    // Location of a uniform in a program, cached.
    int GetUniform(unsigned in_program, const std::string& in_name);

private:
    struct Variant {
        unsigned m_program = 0;
        bool m_failed = false;
        std::unordered_map<std::string, int> m_uniforms;
    };
    unsigned Compile(const std::string& in_keywords);

    std::string m_name;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::unordered_map<std::string, Variant> m_variants;
    // Last lookup, so that a run of draws with one variant skips the map.
    const std::string* m_lastKeywords = nullptr;
    Variant* m_lastVariant = nullptr;
};

} // namespace engine
