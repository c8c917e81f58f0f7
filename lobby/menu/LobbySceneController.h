#pragma once
// Stages the lobby: shows the current customer's avatar as a small figure behind the salon door,
// opens the door and, 0.8 s of game time after it reads open, brings her forward (the camera
// pulls back while she plays her entrance and grows from her waiting size to her active size
// over 1.1 s). Her avatar comes from the scene's CharacterAvatarService, her animations and her
// growth from its CharacterAnimationService. Driven by the lobby states; a scene component that
// lives with the lobby scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progress/game/Characters.h"

#include <memory>

namespace engine {
template <class T> class FieldList;
class Transform;
}

namespace game {

class CharacterAnimationService;
class Character;
class CharacterAvatar;
class CharacterAvatarService;
class DoorControl;
class MenuCameraControl;

class LobbySceneController final : public engine::Component {
public:
    static constexpr float k_characterWaitScale = 0.14f;
    static constexpr float k_characterActiveScale = 0.20f;
    static constexpr float k_characterScaleTime = 1.1f;
    static constexpr float k_inFrontOfDoorYPosition = 1.87f;
    static constexpr float k_characterMoveForwardDelay = 0.8f;
    static constexpr const char* k_customerNodeName = "CustomerNode";
    static constexpr const char* k_animationSettingsFolder = "Characters/AnimationSettings/";

    static void DescribeFields(engine::FieldList<LobbySceneController>&) {}

    // Once per scene: finds the customer node, the door and the camera.
    void Init();
    // Shows in_character's avatar (NONE: none); true when she shows (or none was asked).
    bool SetCustomer(Characters in_character);
    // The avatar shown, or null.
    CharacterAvatar* GetCustomerAvatar() const;
    void MoveCharacterBehindDoor();
    void MoveCharacterInFrontOfDoor();
    void BeginPresentingCustomer() { m_doPresentCustomer = true; }
    bool IsPresentingCustomer() const { return m_doPresentCustomer; }
    void PresentCustomer();
    void SetDoorOpen(bool in_open, bool in_inFrontOfCustomer = false);
    // The customer's growth towards her active size runs.
    bool IsScaling() const;
    // Her success reaction; nothing without an animation service.
    void PlayCustomerSuccess();

    MenuCameraControl* GetCameraControl() const;
    DoorControl* GetDoorControl() const;

protected:
    void OnFrame() override;

private:
    void SetNodeScale(float in_scale);
    void SetCustomerSortingOrder(int in_order);
    static CharacterAvatarService* Avatars();
    static CharacterAnimationService* Animations();

    engine::Ref<engine::SceneObject> m_customerNode;
    engine::Ref<MenuCameraControl> m_cameraControl;
    engine::Ref<DoorControl> m_doorControl;
    std::shared_ptr<Character> m_customerRecord;  // the record of the avatar shown
    Characters m_customer = Characters::NONE;
    bool m_initialized = false;
    bool m_doPresentCustomer = false;
    float characterMoveForwardTimer = 0.0f;
};

} // namespace game
