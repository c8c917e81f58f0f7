/*
 * Moves the lobby camera between three named views, at once or by tween, and opens and shuts the
 * salon door. TweenTo only sets up a position and a size tween; OnFrame advances both on game time
 * and finishes on the exact end values. The two tweens are made and dropped together, which
 * OnFrame relies on when it reads both. DoorControl keeps its state in a bool parameter of the
 * animator and has no copy of its own.
 */
#include "lobby/menu/MenuCameraControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serial/Fields.h"
#include "framework/core/Time.h"
#include "lobby/actions/ShellActions.h"

namespace game {

void MenuCameraControl::DescribeFields(engine::FieldList<MenuCameraControl>& out_fields) {
    out_fields.Add("centredOutPos", &MenuCameraControl::centredOutPos)
        .Add("centredInPos", &MenuCameraControl::centredInPos)
        .Add("sideOutPos", &MenuCameraControl::sideOutPos);
}

float MenuCameraControl::PhoneSize(CameraState in_state) {
    // The size is the view's factor times height over width: at 1000 by 2000 it is twice the
    // factor, at 2000 by 1000 half of it. The factor is picked by the enum's number, so the table
    // must keep the order of CameraState.
    return k_aspectFactors[static_cast<int>(in_state)] * static_cast<float>(engine::Screen::GetHeight()) /
           static_cast<float>(engine::Screen::GetWidth());
}

const glm::vec3& MenuCameraControl::Position(CameraState in_state) const {
    switch (in_state) {
        case CameraState::CentredIn: return centredInPos;
        case CameraState::SideOut: return sideOutPos;
        case CameraState::CentredOut: break;
    }
    return centredOutPos;
}

engine::Camera* MenuCameraControl::TakeCamera() {
    // Looked up on first need, since GoTo or TweenTo may be called before the first frame.
    if (m_camera.Get() == nullptr) m_camera = GetObject().GetComponent<engine::Camera>();
    return m_camera.Get();
}

void MenuCameraControl::OnFirstFrame() { TakeCamera(); }

void MenuCameraControl::GoTo(CameraState in_state) {
    CurrentState = in_state;
    // A tween left running would overwrite this position on the next frame.
    m_tweenPos.reset();
    m_tweenSize.reset();
    GetObject().GetTransform().SetPosition(Position(in_state));
    if (engine::Camera* camera = TakeCamera()) camera->m_orthographicSize = PhoneSize(in_state);
}

void MenuCameraControl::GoToIPAD(CameraState in_state) {
    // GoTo sets the position and drops the tweens; only the size is then replaced by a fixed one
    // that ignores the screen's shape. The array must follow the order of CameraState.
    GoTo(in_state);
    const float sizes[3] = {centredOutSize, centredInSize, sideOutSize};
    if (engine::Camera* camera = TakeCamera()) camera->m_orthographicSize = sizes[static_cast<int>(in_state)];
}

void MenuCameraControl::TweenTo(CameraState in_state, float in_seconds) {
    // Names the target view from the start of the move, not from its end.
    CurrentState = in_state;
    engine::Camera* camera = TakeCamera();
    // Starts from the size and position of this moment, so a call in the middle of another tween
    // goes on without a jump.
    const float fromSize = camera != nullptr ? camera->m_orthographicSize : PhoneSize(in_state);
    m_tweenPos.emplace(0.0f, in_seconds, GetObject().GetTransform().GetPosition(), Position(in_state),
                       EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
    m_tweenSize.emplace(0.0f, in_seconds, fromSize, PhoneSize(in_state), EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
}

void MenuCameraControl::OnFrame() {
    if (!IsTweening()) return;
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    const glm::vec3 position = m_tweenPos->UpdateWithDeltaX(dt);
    const float size = m_tweenSize->UpdateWithDeltaX(dt);
    engine::Camera* camera = TakeCamera();
    // Both tweens have the same length and get the same dt, so the position's end stands for the
    // size's end too.
    if (!m_tweenPos->IsFinished()) {
        GetObject().GetTransform().SetPosition(position);
        if (camera != nullptr) camera->m_orthographicSize = size;
        return;
    }
    // The exact end values, then no tween.
    GetObject().GetTransform().SetPosition(m_tweenPos->GetEndValue());
    if (camera != nullptr) camera->m_orthographicSize = m_tweenSize->GetEndValue();
    m_tweenPos.reset();
    m_tweenSize.reset();
}

// ---------------------------------------------------------------------------------------------
// Door

engine::Animator* DoorControl::TakeAnimator() const {
    if (m_animator.Get() == nullptr) m_animator = GetObject().GetComponent<engine::Animator>();
    return m_animator.Get();
}

void DoorControl::OnFirstFrame() { TakeAnimator(); }

void DoorControl::SetOpen(bool in_open) {
    engine::Animator* animator = TakeAnimator();
    // A value already set is ignored, so callers may repeat the call each frame and the sound
    // plays only on a real change, opening or shutting.
    if (animator == nullptr || animator->GetBool(k_doorOpenParameter) == in_open) return;
    animator->SetBool(k_doorOpenParameter, in_open);
    PlayShellSound("SFX_Lobby_Door");
}

bool DoorControl::IsOpen() const {
    const engine::Animator* animator = TakeAnimator();
    // Reads the parameter, not the progress of the animation: it is true right after
    // SetOpen(true), and false without an animator.
    return animator != nullptr && animator->GetBool(k_doorOpenParameter);
}

} // namespace game
