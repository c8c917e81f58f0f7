#pragma once
// The hair of one character's head: its roots (child objects), the shared hair texture set and
// the head's copy of the hair material, the root clippers, the locked-hair stiffness, the
// strands' motion damping and their depth sorting. A component on the head object of an
// avatar's rig (or of a face filter's object); the avatar (or filter) binds, initialises, saves
// and finally unloads it. Main thread only.

#include "hair/head/HairShader.h"
#include "hair/sim/HairStrandContext.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine { class Material; }

namespace game {

class Character;
class HairRoot;
class HairStubbleTexture;
class TextureRegion;
class HairService;

class HairHead final : public engine::Component {
public:
    HairHead();
    ~HairHead() override;
    enum class RootInstantiationMode { EXISTING_ONLY = 0, DATA_ONLY = 1, DATA_THEN_EXISTING = 2 };

    static constexpr float k_fullMotionDamping = 1.0f;
    static constexpr float k_partialMotionDamping = 0.8f;
    static constexpr float k_noMotionDamping = 0.0f;
    static constexpr int k_initialFullDampingFrames = 10;
    static constexpr float k_fixedEffectTipAllowanceLength = 8.0f;
    static constexpr float k_fixedEffectMinimumLength = 2.0f;
    static constexpr int k_activeSortingMergeFrames = 30;
    // Depth bands by strand type (FRONT, BACK, PONYTAIL).
    static constexpr std::array<float, 3> k_passiveSortingZBase{-1.0f, 1.0f, 1.0f};
    static constexpr std::array<float, 3> k_activeSortingZBase{-1.5f, 1.5f, 1.5f};
    static constexpr std::array<float, 3> k_passiveSortingZRange{0.5f, 0.5f, 0.5f};
    static constexpr std::array<float, 3> k_activeSortingZRange{0.5f, 0.5f, 0.5f};
    static constexpr std::array<float, 3> k_passiveSortingZStep{-1.0f, 1.0f, 1.0f};
    static constexpr std::array<float, 3> k_activeSortingZStep{-1.0f, 1.0f, 1.0f};

    static void DescribeFields(engine::FieldList<HairHead>& out_fields);

    // --- Serialised (the character templates)
    std::string StyleAtlas;
    std::string m_hairMaterialShader = k_hairShader;
    glm::vec2 InnerRootClipperOrigin{0.0f};
    float InnerRootClipperRadius = 0.0f;
    glm::vec2 InnerRootClipperScale{1.0f};
    float InnerRootClipperDivergence = 0.0f;
    glm::vec2 OuterRootClipperOrigin{0.0f};
    float OuterRootClipperRadius = 0.0f;
    glm::vec2 OuterRootClipperScale{1.0f};
    float LockedHairStiffnessAtRoot = 0.05f;
    float LockedHairStiffnessAttenuation = 0.8f;
    float LockedHairVelocityDamping = 0.9f;
    // Frames of full damping still to run; -1 holds it until set to 0 (the avatar's intro).
    int m_fullMotionDampingFrames = k_initialFullDampingFrames;
    float m_normalMotionDamping = k_partialMotionDamping;

    // --- Binding and set-up
    // Binds a character without avatar (face filters, the test scene); root clipping only when
    // asked (a face filter's head, whose roots would otherwise show their tops off the skull).
    void SetCharacter(std::shared_ptr<Character> in_character, bool in_rootClipping = false);
    // Binds an avatar: its character, and its root object (where the avatar's own scale stops
    // counting towards the head's); turns root clipping on.
    void SetAvatar(std::shared_ptr<Character> in_character, engine::SceneObject& in_avatarRoot);
    // The body atlas region the avatar's skeleton shows as stubble ("seamora/stubble") and the
    // skeleton's units per pixel; Init then makes the stubble texture when a HairStubble is
    // under the head.
    void SetStubbleTarget(TextureRegion* in_target, float in_dataScale);
    HairStubbleTexture* GetStubbleTexture() const { return m_stubbleTexture.get(); }
    const std::shared_ptr<Character>& GetCharacter() const { return m_char; }
    // Builds the head from the bound character's hair record (else the roots under the head).
    bool Init(int in_level, bool in_readOnly, bool in_fixedHair, const std::string& in_hairTextureFilename);
    bool Init(bool in_readOnly, bool in_fixedHair, const std::string& in_hairTextureFilename);
    bool Init(RootInstantiationMode in_mode, int in_level, bool in_readOnly, bool in_fixedHair,
              const std::string& in_hairTextureFilename);
    void ApplyData(const HairHeadData& in_data, bool in_applyToRoots);
    HairHeadData CreateData();
    void SetSortingOrder(int in_order);
    // Writes the hair texture to its persistence file; false (nothing written) when read-only.
    bool SaveTexture();
    void DeleteRoots();
    void UnloadTextures();

    // --- Read by the roots, strands and tools
    float GetMotionDamping() const { return m_fullMotionDampingFrames != 0 ? k_fullMotionDamping : m_normalMotionDamping; }
    float GetAngle() const { return m_angle; }
    float GetWorldToHairSpace() const { return m_worldToHairSpace; }
    glm::vec3 GetAvatarRelativeScale() const { return m_avatarRelativeScale; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsFixed() const { return m_fixed; }
    bool UsesRootClipping() const { return m_useRootClipping; }
    const std::shared_ptr<HairTextureSet>& GetTextureSet() const { return m_tex; }
    const std::shared_ptr<engine::Material>& GetHairMaterial() const { return m_hairMaterial; }
    // The head's roots in order; empty after DeleteRoots. Entries read as none once destroyed.
    const std::vector<engine::Ref<HairRoot>>& GetRoots() const { return m_roots; }
    glm::vec3 GetInnerRootClipperOrigin(float in_divergence) const;
    glm::vec3 GetRotatedUnscaledLocalInnerRootClipperOrigin(float in_divergence) const;
    glm::vec3 GetRotatedUnscaledLocalOuterRootClipperOrigin() const;
    // The clipper frame a root at divergence in_divergence hands its strand.
    HairClipperFrame GetClipperFrame(float in_divergence) const;
    // Angle, scale, clipper reciprocals: what OnFrame refreshes, callable at once.
    void UpdateHeadState();

    // --- Depth sorting
    bool MoveStrandToActiveSorting(HairRoot& in_root);
    void SignalMergeActiveSorting() { m_activeSortingFrames = k_activeSortingMergeFrames; }
    void MergeActiveSortingIntoPassiveSorting();
    void InitializeSorting();
    void UpdateSorting();
    int GetActiveSortingFrames() const { return m_activeSortingFrames; }

protected:
    void OnFrame() override;

private:
    using SortLists = std::array<std::vector<engine::Ref<HairRoot>>, 3>;
    HairService* FindService() const;
    void FindRoots();
    void CreateRootsFromData(const HairHeadData& in_data);
    void CreateStrands(const HairHeadData* in_data);
    void CreateStubble(int in_level);
    void SortStrands(SortLists& io_lists);
    static void ApplySortingOrderToStrandZ(SortLists& io_lists, const std::array<float, 3>& in_bases,
                                           const std::array<float, 3>& in_steps);
    static float ListStep(const std::vector<engine::Ref<HairRoot>>& in_list, float in_range, float in_direction);

    std::shared_ptr<Character> m_char;
    engine::Ref<engine::SceneObject> m_avatarRoot;
    TextureRegion* m_stubbleTarget = nullptr;  // in the avatar's body atlas, which outlives the head's textures
    float m_stubbleDataScale = 1.0f;
    std::unique_ptr<HairStubbleTexture> m_stubbleTexture;
    std::shared_ptr<HairTextureSet> m_tex;
    std::shared_ptr<engine::Material> m_hairMaterial;
    std::vector<engine::Ref<HairRoot>> m_roots;
    bool m_readOnly = false;
    bool m_fixed = false;
    bool m_useRootClipping = false;
    int m_resourceLevel = 1;
    float m_angle = 270.0f;
    glm::vec3 m_avatarRelativeScale{1.0f};
    glm::vec3 m_sceneRelativeScale{1.0f};
    float m_worldToHairSpace = 1.0f;
    glm::vec2 m_innerScaleInv{1.0f};
    glm::vec2 m_outerScaleInv{1.0f};
    int m_sortingOrder = 0;
    SortLists m_passiveSorting;
    SortLists m_activeSorting;
    std::array<float, 3> m_passiveSortingZStepValue{};
    std::array<float, 3> m_activeSortingZStepValue{};
    int m_activeSortingFrames = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::HairHead::RootInstantiationMode, EXISTING_ONLY, DATA_ONLY, DATA_THEN_EXISTING);
