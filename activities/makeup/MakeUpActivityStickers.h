#pragma once
// The sticker mode: each tap on a sticker button puts a sticker on the head bone (at most ten
// in the avatar's sticker list, those dropped during the visit included); one finger drags the
// top sticker under it, two fingers scale and turn it, and a sticker released outside the head
// area falls away. Stickers are the avatar's attachments and outlive the mode. Owned by the
// scene's state; holds the avatar, which outlives it. Main thread only.

#include "activities/makeup/IMakeUpActivity.h"
#include "flow/FlowServiceInterfaces.h"

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine { class Bone; }

namespace game {

class IMakeUpAvatar;
class IMakeUpFeedback;
class MakeUpSticker;

class MakeUpActivityStickers final : public IMakeUpActivity {
public:
    static constexpr const char* k_stickerPrefabPath = "Prefabs/MakeUp/MakeUpSticker";
    static constexpr const char* k_stickerAtlas = "MakeUpStickers";
    static constexpr const char* k_stickerLayer = "Sticker";
    // Tutorial messages: a sticker tapped onto her, and a second finger joining a drag.
    static constexpr const char* k_placedMessage = "MakeUpStickerPlaced";
    static constexpr const char* k_twoFingersMessage = "MakeUpStickerTwoFingers";
    static constexpr float k_headHalfWidth = 4.25f;
    static constexpr float k_headHalfHeight = 6.0f;
    static constexpr glm::vec3 k_headOffset{0.0f, 4.5f, 0.0f};  // from the head bone's world position
    static constexpr float k_stickerFingerOffset = 0.5f;          // the dragged sticker is held above the finger
    static constexpr float k_pinchFactor = 0.3f;
    static constexpr float k_minScale = 0.5f;
    static constexpr float k_maxScale = 2.0f;

    MakeUpActivityStickers(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback);

    bool SupportsActivityType(MakeUpActivityType in_type) const override { return in_type == MakeUpActivityType::STICKERS; }
    void OnStart() override {}
    // Puts the sticker in_selectedItemId on her head; ignored when she has ten.
    void OnItemSelected(const std::string& in_selectedItemId, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;
    // Follows the finger; two touches scale and turn the dragged sticker.
    void OnUpdate() override;
    // Switches multi-touch input off.
    void OnStop() override;
    void OnInputDown(glm::vec2 in_screenPos) override;
    void OnInputDragged(glm::vec2 in_screenPos) override;
    // Drops the dragged sticker: kept on the head area (borders included), else it falls.
    void OnInputUp() override;

    // Where the finger puts a sticker, as an offset in the head bone's space.
    glm::vec3 CalculateTargetPos(glm::vec2 in_screenPos) const;
    MakeUpSticker* GetDraggingSticker() const { return m_draggingSticker.Get(); }

private:
    // Holds the flow service's input while a finger is down; a forced release drops the sticker.
    class UIButtonEngager final : public IFlowServiceExternalEngage {
    public:
        explicit UIButtonEngager(MakeUpActivityStickers& in_activity) : m_activity(in_activity) {}
        std::string GetName() const override { return "MakeUpStickers"; }
        void OnForcedDisengage() override { m_activity.OnInputUp(); }

    private:
        MakeUpActivityStickers& m_activity;
    };

    const engine::Bone* HeadBone() const;
    void Engage(bool in_engage);
    void PinchAndTwist();

    IMakeUpAvatar& m_avatar;
    IMakeUpFeedback& m_feedback;
    int m_stickerPhysicsLayer = -1;
    engine::Ref<MakeUpSticker> m_draggingSticker;
    glm::vec3 m_targetPos{0.0f};
    std::optional<float> m_previousInputScale;
    std::optional<float> m_previousInputRotation;
    std::vector<engine::RaycastHit> m_hits;  // reused for every pick
    UIButtonEngager m_uiButtonEngager{*this};
};

// The contact-lens mode: the tapped item's images replace the eyes' regions, saved at once.
// Owned by the scene's state. Main thread only.
class MakeUpActivityTextureSwap final : public IMakeUpActivity {
public:
    MakeUpActivityTextureSwap(IMakeUpAvatar& in_avatar, IMakeUpFeedback& in_feedback) : m_avatar(in_avatar), m_feedback(in_feedback) {}

    bool SupportsActivityType(MakeUpActivityType in_type) const override { return in_type == MakeUpActivityType::CONTACTS; }
    void OnStart() override {}
    // Applies the item (an unknown or applied one changes and saves nothing), saves the make-up,
    // and scores a lens; the tutorial hears of every tap.
    void OnItemSelected(const std::string& in_selectedItemId, LockBank::LockType in_lockedByType, bool in_automaticSelection) override;
    void OnUpdate() override {}
    void OnStop() override {}
    void OnInputDown(glm::vec2) override {}
    void OnInputDragged(glm::vec2) override {}
    void OnInputUp() override {}

private:
    IMakeUpAvatar& m_avatar;
    IMakeUpFeedback& m_feedback;
};

} // namespace game
