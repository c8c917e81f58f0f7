/*
 * Decides which material a renderer draws with: its own pointer when set, otherwise a default
 * shared by shader name through one process-wide map.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderCodecs.h"
#include "engine/serial/Fields.h"

#include <map>
#include <string>

namespace engine {

void Renderer::DescribeFields(FieldList<Renderer>& out_fields) {
    out_fields.Add("m_sortingOrder", &Renderer::m_sortingOrder)
        .AddProperty<std::shared_ptr<Material>>(
            "m_material", [](const Renderer& in_renderer) { return in_renderer.m_material; },
            [](Renderer& io_renderer, std::shared_ptr<Material> in_material) { io_renderer.SetSharedMaterial(std::move(in_material)); });
}

Material& Renderer::GetMaterial() {
    // The default is copied too, since changing it in place would show on every renderer without a
    // material.
    if (!m_ownsMaterial || m_material == nullptr) {
        m_material = m_material != nullptr ? m_material->Copy() : GetDefaultMaterial(GetDefaultShader())->Copy();
        m_ownsMaterial = true;
    }
    return *m_material;
}

const Material& Renderer::GetDrawMaterial() const {
    return m_material != nullptr ? *m_material : *GetDefaultMaterial(GetDefaultShader());
}

const std::shared_ptr<Material>& GetDefaultMaterial(const char* in_shaderName) {
    // std::less<> allows the lookup by string_view without building a string. Map nodes do not
    // move, so returned references stay valid as more defaults are added.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> s_defaults;
    auto found = s_defaults.find(std::string_view(in_shaderName));
    if (found == s_defaults.end()) found = s_defaults.emplace(in_shaderName, Material::Create(in_shaderName)).first;
    return found->second;
}

} // namespace engine
