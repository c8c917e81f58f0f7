#pragma once
// One lock of hair on a head: where it sits, what grows from it, its angle tables, and the mesh
// filter and renderer that show its strand. A child object of its HairHead; owns its strand
// (none for a bare, shaved root). Lives until the head deletes its roots. Main thread only.

#include "hair/sim/HairStrand.h"
#include "hair/texture/HairTextureSet.h"

#include "framework/tween/FloatTween.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
} // namespace engine

namespace game {

class HairHead;

class HairRoot final : public engine::Component {
public:
    using Colours = std::array<glm::vec4, 8>;
    enum class RootState { NORMAL = 0, STUBBLE = 1, BALD = 2 };

    static constexpr float k_frontInputRadius = 0.5f;
    static constexpr float k_backInputRadius = 0.8f;
    static constexpr float k_ponytailInputRadius = 2.0f;
    static constexpr float k_glowOn = 0.95f;
    static constexpr float k_glowDuration = 0.2f;

    static void DescribeFields(engine::FieldList<HairRoot>& out_fields);

    // --- Serialised (the root template and the head templates)
    int HairIndex = 0;
    int MirrorIndex = -1;
    float HairSide = 0.0f;
    float m_segmentResolutionModifier = 1.0f;
    float m_length = 8.0f;
    float m_maxLength = 14.0f;
    float m_minCutLength = 2.0f;
    float m_widthMultiplier = 1.0f;
    HairStrandType StrandType = HairStrandType::FRONT;
    bool CreateStrandOnStart = true;
    float CreationAngle = 180.0f;
    std::vector<float> m_pegAngles;
    std::vector<float> m_flexAngles;
    int m_sortingOrder = 10;
    HairTextureMode m_textureMode = HairTextureMode::NORMAL;
    HairShapeCurve ShapeCurve;
    bool LiveUpdatePegAndFlex = false;

    // One-time set-up (colours, input radius, renderer); later calls answer true at once.
    bool InitComponents();
    void SetHead(HairHead* in_head);
    HairHead* GetHead() const;
    void SetHairTextureSet(std::shared_ptr<HairTextureSet> in_tex) { m_tex = std::move(in_tex); }
    void SetHairMaterial(std::shared_ptr<engine::Material> in_material);
    void UpdateSortingOrder(int in_base);
    int GetRendererSortingOrder() const;
    // The renderer of the root's strand mesh; null before InitComponents.
    engine::MeshRenderer* GetRenderer() const;

    void CreateStrand(float in_length, const Colours& in_colours, HairPatternType in_pattern);
    void CreateStrandFromData(const HairStrandData& in_data, float in_fixedLength, bool in_textureBlank);
    void ApplyData(const HairRootData& in_data, bool in_position);
    HairRootData CreateData() const;

    // The strand, or null for a bare root. Valid until the strand is shaved or replaced;
    // keep GetStrandGeneration with a Ref to this root to find it again later.
    HairStrand* GetStrand() const { return m_strand.get(); }
    // Counts every strand this root has had, so a holder can tell its strand from a new one.
    uint32_t GetStrandGeneration() const { return m_strandGeneration; }
    void SetStrand(std::unique_ptr<HairStrand> in_strand);
    // Drops the strand: the mesh is cleared and the strand destroyed.
    void DestroyStrand();
    // The root drops its strand and shows stubble (buzz) or nothing.
    void Shave(bool in_buzz);
    RootState GetState() const { return m_state; }
    void SetState(RootState in_state) { m_state = in_state; }

    void FixScale();
    void SetGlowing(bool in_glowing);
    bool IsGlowing() const { return m_glowing; }
    // Per-frame work: the strand's mesh and listeners, and the glow.
    void UpdateStrand();
    // The strand's fixed step.
    void FixedUpdateStrand(float in_dt);
    // Copies what the strand reads of this root and its head into the strand.
    void RefreshStrandContext();
    bool CalculateHairInputData(glm::vec2 in_point, HairInputData& out_hit, float in_widthRadius, float in_endRadius) const;

    const Colours& GetRootColours() const { return m_rootColors; }
    // The active customer's natural hair gradient (a chestnut one without a customer).
    static Colours NaturalColours();
    void SetRootColours(const Colours& in_colours) { m_rootColors = in_colours; }
    float InputRadius = k_frontInputRadius;
    float SortingDot = 0.0f;

private:
    engine::Ref<HairHead> m_head;
    std::shared_ptr<HairTextureSet> m_tex;
    std::shared_ptr<engine::Material> m_material;
    std::shared_ptr<const std::vector<float>> m_sharedPeg;
    std::shared_ptr<const std::vector<float>> m_sharedFlex;
    engine::Ref<engine::MeshFilter> m_filter;
    engine::Ref<engine::MeshRenderer> m_renderer;
    std::unique_ptr<HairStrand> m_strand;
    uint32_t m_strandGeneration = 0;
    RootState m_state = RootState::NORMAL;
    Colours m_rootColors{};
    bool m_initialized = false;
    bool m_glowing = false;
    FloatTween m_glowTween;  // uninitialised until the first SetGlowing
};

} // namespace game

ENGINE_ENUM_NAMES(game::HairStrandType, FRONT, BACK, PONYTAIL, COUNT);
