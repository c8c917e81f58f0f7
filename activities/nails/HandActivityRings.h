#pragma once
// The rings of the hand view: a ring button puts a ring on the first free finger; a ring of
// this hand can be dragged to another free finger, where it snaps (a hint shows the slot it
// would take), or away from the hand, where it falls off. Only rings attached to this hand are
// taken: a nail sticker or a ring already falling is never picked up. Owned by FSHand for the
// scene. Main thread only.

#include "activities/nails/NailsActivity.h"

#include "engine/core/Ref.h"

namespace engine { class SceneObject; }

namespace game {

class CharacterHand;
class MakeUpSticker;

enum class HandActivityType : int32_t { RINGS = 0, COUNT };

// One hand-view mode.
class IHandActivity {
public:
    virtual ~IHandActivity() = default;
    virtual bool SupportsActivityType(HandActivityType in_type) const = 0;
    virtual void OnStart() = 0;
    virtual void OnItemSelected(const std::string& in_id) = 0;
    virtual void OnUpdate() {}
    virtual void OnStop() {}
    virtual void OnInputDown(glm::vec2 /*in_screen*/) {}
    virtual void OnInputDragged(glm::vec2 /*in_screen*/) {}
    virtual void OnInputUp() {}
};

class HandActivityRings final : public IHandActivity {
public:
    static constexpr const char* k_hintTemplate = "Prefabs/Nails/HandRingHint";
    static constexpr const char* k_stickerLayer = "Sticker";
    static constexpr const char* k_subTask = "Nails_Rings";
    static constexpr const char* k_ringSound = "SFX_Tool_Use_JEWELLERY";
    static constexpr const char* k_removeSound = "SFX_Tool_Use_JEWELLERY_Remove";
    static constexpr float k_stickerFingerOffset = 0.5f;

    // Builds the drag hint (hidden) under in_hintParent.
    HandActivityRings(INailsActivityHost& in_host, engine::SceneObject& in_hintParent);

    bool SupportsActivityType(HandActivityType in_type) const override { return in_type == HandActivityType::RINGS; }
    void OnStart() override {}
    void OnItemSelected(const std::string& in_id) override;
    void OnUpdate() override;
    void OnInputDown(glm::vec2 in_screen) override;
    void OnInputDragged(glm::vec2 in_screen) override;
    void OnInputUp() override;

    MakeUpSticker* GetDraggingRing() const { return m_draggingRing.Get(); }
    // A press hit in_hitCollider: starts dragging the ring it belongs to when that ring sits on
    // in_hand (its slot is freed and it stops following the bone); false for anything else.
    bool TryTakeRing(CharacterHand& io_hand, engine::SceneObject& in_hitCollider, glm::vec2 in_screen);

private:
    void SetTarget(glm::vec2 in_screen);

    INailsActivityHost& m_host;
    engine::Ref<engine::SceneObject> m_draggingHint;
    engine::Ref<MakeUpSticker> m_draggingRing;
    int m_stickerPhysicsLayer = -1;
    glm::vec3 m_targetPos{0.0f};
};

} // namespace game

ENGINE_ENUM_NAMES(game::HandActivityType, RINGS, COUNT);
