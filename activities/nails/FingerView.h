#pragma once
// The finger drawn one unit behind the enlarged nail: "Nails/SingleFinger.png" (grey, shaded)
// coloured by luminance with the customer's "Skin" hand gradient. A scene component on an object
// with a mesh filter and a mesh renderer; it holds its texture under its own owner label from
// SetFingerTexture until ReleaseFingerTexture. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class MeshFilter;
class MeshRenderer;
template <class T> class FieldList;
} // namespace engine

namespace game {

class Character;
class CustomisableTexture;
class TextureRegion;

class FingerView final : public engine::Component {
public:
    static constexpr const char* k_fingerTexture = "Nails/SingleFinger.png";
    static constexpr const char* k_regionName = "Finger";
    static constexpr const char* k_skinPart = "Skin";
    static constexpr float k_meshDepth = 1.0f;

    // Serialised.
    float FingerMeshWidth = 0.5f;
    glm::vec2 FingerMeshOrigin{0.5f, 0.75f};

    static void DescribeFields(engine::FieldList<FingerView>& out_fields);

    void InitComponents();
    // Colours the finger for the character; nothing when it already shows her gradient. Without a
    // "Skin" gradient the finger keeps the texture's own colours.
    void SetFingerTexture(const Character& in_character);
    // Gives the texture up; nothing while shutting down (no ready global director).
    void ReleaseFingerTexture();
    void Enable(bool in_enable);
    void UpdateSortingOrder(int in_order);

    const std::string& GetFingerGradient() const { return m_fingerGradient; }
    CustomisableTexture* GetFingerTexture() const { return m_fingerTexture; }

private:
    void CreateMesh();

    engine::Ref<engine::MeshFilter> m_filter;
    engine::Ref<engine::MeshRenderer> m_renderer;
    CustomisableTexture* m_fingerTexture = nullptr;  // held by the texture service under m_label
    TextureRegion* m_fingerRegion = nullptr;
    std::string m_fingerGradient;
    std::string m_label;
};

} // namespace game
