#pragma once
// Stages the lobby: shows the current customer as a small figure behind the salon door, opens
// the door and, 0.8 s of game time after it reads open, brings her forward (the camera pulls
// back while she grows from her waiting size to her active size over 1.1 s). Driven by the
// lobby states; a scene component that lives with the lobby scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "lobby/menu/LobbyCustomerFigure.h"
#include "progress/game/Characters.h"

namespace engine {
template <class T> class FieldList;
class Transform;
}

namespace game {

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

    static void DescribeFields(engine::FieldList<LobbySceneController>&) {}

    // Once per scene: finds the customer node, the door and the camera.
    void Init();
    // Shows in_character's figure (none: no figure); true when she shows (or none was asked).
    bool SetCustomer(Characters in_character);
    const LobbyCustomerFigure& GetCustomerFigure() const { return m_customer; }
    void MoveCharacterBehindDoor();
    void MoveCharacterInFrontOfDoor();
    void BeginPresentingCustomer() { m_doPresentCustomer = true; }
    bool IsPresentingCustomer() const { return m_doPresentCustomer; }
    void PresentCustomer();
    void SetDoorOpen(bool in_open, bool in_inFrontOfCustomer = false);
    // The customer's growth towards her active size runs.
    bool IsScaling() const { return m_scaleTimer >= 0.0f; }
    // A reaction of the customer ("wave", "happy"); nothing without a figure.
    void PlayCustomerReaction(const char* in_animation) { m_customer.PlayReaction(in_animation); }

    MenuCameraControl* GetCameraControl() const;
    DoorControl* GetDoorControl() const;

protected:
    void OnFrame() override;

private:
    void SetNodeScale(float in_scale);

    engine::Ref<engine::SceneObject> m_customerNode;
    engine::Ref<MenuCameraControl> m_cameraControl;
    engine::Ref<DoorControl> m_doorControl;
    LobbyCustomerFigure m_customer;
    bool m_initialized = false;
    bool m_doPresentCustomer = false;
    float characterMoveForwardTimer = 0.0f;
    float m_scaleTimer = -1.0f;  // seconds into the growth; below 0 when none runs
};

} // namespace game
