#pragma once
// The event's photo shoot: the customer and her friends pose, the scene's off-screen camera
// takes a square picture every 0.7 s of GAME time until the three photo frames are filled, a
// speech bubble pops up beside each picture, and once the last bubble has pulsed the avatars go
// and only the pictures remain, a rainbow drifting behind them. The pictures belong to the
// scene's EventPhotoService. Main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBase.h"
#include "flow/states/FSGeneric.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Texture;
}

namespace game {

class CharacterAnimationService;
class EventSceneController;
class RenderCamera;
class UIAnimationPosition;
class UIPhotoFrame;

class UIEventPhotos final : public UIBase {
public:
    static constexpr float k_captureDelay = 0.7f;
    static constexpr int k_photos = 3;
    static constexpr float k_bubblePulseDuration = 0.2f;
    static constexpr int k_captureSize = 720;
    static constexpr float k_rainbowSpeed = 70.0f;
    static constexpr std::size_t k_bubbleTextCount = 13;

    enum class SpeechBubbleAnimState { NONE = 0, ENTRY = 1, PULSING = 2, DONE = 3 };
    struct SpeechBubbleAnimData {
        SpeechBubbleAnimState m_state = SpeechBubbleAnimState::NONE;
        float m_timer = 0.0f;
        engine::Ref<UIAnimationPosition> m_entryAnim;
        engine::Ref<engine::SceneObject> m_transform;
    };

    std::vector<engine::Ref<UIPhotoFrame>> PhotoFrames;                // serialised, else found in the container
    engine::Ref<engine::SceneObject> m_background;                     // serialised (a rect)
    engine::Ref<engine::SceneObject> m_rainbow;                        // serialised (a rect)
    std::vector<engine::Ref<engine::SceneObject>> m_speechBubbles;     // serialised

    static void DescribeFields(engine::FieldList<UIEventPhotos>& out_fields);

    // Into the first empty frame (registered with the scene's EventPhotoService); with no frames
    // known, kept until they are; with every frame filled, destroyed. The shutter plays always.
    void AddPhotoImage(std::shared_ptr<engine::Texture> in_texture);
    int GetPhotosTaken() const { return m_photosTaken; }
    const std::vector<SpeechBubbleAnimData>& GetBubbles() const { return m_bubbleAnimData; }
    const std::array<std::string, k_bubbleTextCount>& GetBubbleTextKeys() const { return m_bubbleTextKeys; }

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartPresentedState() override;
    void StartActiveState() override;
    void UpdateActiveState() override;
    void StartDismissingState() override;

private:
    void FindFrames();
    void UpdatePoses();
    void UpdateCapture();
    // The count of bubbles that were DONE before this update.
    int UpdateBubbles();
    void RegisterPhoto(std::shared_ptr<engine::Texture> in_texture);

    engine::Ref<EventSceneController> m_eventSceneController;
    CharacterAnimationService* m_characterAnimation = nullptr;
    engine::Ref<RenderCamera> m_camera;
    float m_currentCaptureTime = 0.0f;
    int m_photosTaken = 0;
    int m_animationsPlayed = 0;
    bool m_posesDone = false;
    std::vector<std::shared_ptr<engine::Texture>> m_photoBuffer;
    std::vector<SpeechBubbleAnimData> m_bubbleAnimData;
    std::array<std::string, k_bubbleTextCount> m_bubbleTextKeys;
    std::size_t m_bubbleTextKeyIndex = 0;
};

class FSEventPhotos final : public FSGeneric {
public:
    static constexpr const char* k_name = "Event Photos";
    static constexpr const char* k_uiName = "UIEventPhotos";
    FSEventPhotos() : FSGeneric(FlowStateType::EVENT_PHOTO, FlowStateLayer::MODAL, k_name, UIAcquisitionMethod::IN_SCENE) {}

    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override;
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    bool AcquireUIFromScene() override;
};

} // namespace game
