#pragma once
// Frames the lobby camera on one of three views of the salon front, at once or with a tween
// on the GAME channel (so it freezes while the game is paused). The orthographic size follows
// the screen's aspect (the phone framing); GoToIPAD uses the fixed tablet sizes. A scene
// component on the lobby camera; lives with the lobby scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/tween/FloatTween.h"
#include "framework/tween/VectorTween.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Animator;
class Camera;
template <class T> class FieldList;
}

namespace game {

class MenuCameraControl final : public engine::Component {
public:
    enum class CameraState { CentredOut = 0, CentredIn = 1, SideOut = 2 };

    static constexpr float k_transitionTime = 1.0f;
    static constexpr float k_aspectFactors[3] = {2.895f, 2.4f, 3.75f};

    glm::vec3 centredOutPos{0.51f, 0.55f, -10.0f};  // serialised
    glm::vec3 centredInPos{0.51f, 0.77f, -10.0f};   // serialised
    glm::vec3 sideOutPos{0.0f, 0.0f, -10.0f};       // serialised
    float centredOutSize = 3.86f;
    float centredInSize = 3.2f;
    float sideOutSize = 5.0f;

    static void DescribeFields(engine::FieldList<MenuCameraControl>& out_fields);

    void GoTo(CameraState in_state);
    void GoToIPAD(CameraState in_state);
    void TweenTo(CameraState in_state, float in_seconds);
    void TweenTo(CameraState in_state) { TweenTo(in_state, k_transitionTime); }
    void TweenToCentredOut() { TweenTo(CameraState::CentredOut); }
    void TweenToCentredIn() { TweenTo(CameraState::CentredIn); }
    void TweenToSideOut() { TweenTo(CameraState::SideOut); }
    bool IsTweening() const { return m_tweenPos.has_value() && m_tweenSize.has_value(); }
    CameraState GetCurrentState() const { return CurrentState; }

    // The phone framing's orthographic size of a state: its factor x screen height / width.
    static float PhoneSize(CameraState in_state);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    const glm::vec3& Position(CameraState in_state) const;
    engine::Camera* TakeCamera();

    CameraState CurrentState = CameraState::CentredOut;
    std::optional<Vector3Tween> m_tweenPos;
    std::optional<FloatTween> m_tweenSize;
    engine::Ref<engine::Camera> m_camera;
};

// Opens and closes the salon door through the flag "doorOpen" of the door's animator. A scene
// component on the door; lives with the lobby scene. Main thread only.
class DoorControl final : public engine::Component {
public:
    static constexpr const char* k_doorOpenParameter = "doorOpen";

    static void DescribeFields(engine::FieldList<DoorControl>&) {}

    void SetOpen(bool in_open);
    void ToggleDoor() { SetOpen(!IsOpen()); }
    bool IsOpen() const;

protected:
    void OnFirstFrame() override;

private:
    engine::Animator* TakeAnimator() const;
    mutable engine::Ref<engine::Animator> m_animator;
};

} // namespace game
