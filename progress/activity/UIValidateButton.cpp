/*
 * Runs the validate button as a state machine stepped each frame. SetValidationProgress stores
 * only a target and, on its first call, picks the starting state; OnFrame then moves the drawn bar
 * towards that target, plays the change to the finished look and turns the rays.
 * m_progressIconAnimTimer is shared: it is the breathing phase while filling and the elapsed time
 * during the change, so it is reset between the two. Pulse sets a swell that OnFrame lets decay
 * and UpdateFilling adds to the icon's scale.
 */
#include "progress/activity/UIValidateButton.h"

#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIButtonInteractionController.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"
#include "framework/media/AudioService.h"
#include "framework/tween/EasingCurves.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

void SetUniformScale(engine::SceneObject* in_object, float in_scale) {
    if (in_object != nullptr) in_object->GetTransform().SetLocalScale(glm::vec3(in_scale));
}

// Multiplying on the right adds the turn about the object's own z axis to the rotation it already
// has, so repeated calls accumulate.
void Turn(engine::SceneObject* in_object, float in_degrees) {
    if (in_object == nullptr) return;
    engine::Transform& transform = in_object->GetTransform();
    transform.SetLocalRotation(transform.GetLocalRotation() * glm::angleAxis(glm::radians(in_degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace

void UIValidateButton::OnCreate() {
    // A second run would hide images that Initialise has already shown, and nothing would show
    // them again.
    if (m_awakened) return;
    engine::SceneObject& self = GetObject();
    m_animation = self.GetComponentInChildren<UIButtonAnimation>(true);
    m_interactionController = self.GetComponentInChildren<UIButtonInteractionController>(true);
    m_progressFill = SceneObjectUtils::FindComponentFromChildObject<engine::Image>(self, "ProgressFill");
    m_progressIcon = SceneObjectUtils::FindComponentFromChildObject<engine::Image>(self, "ProgressIcon");
    m_doneContainer = SceneObjectUtils::FindChildByName(self, "DoneContainer");
    m_doneRays1 = SceneObjectUtils::FindChildByName(self, "DoneRays1");
    m_doneRays2 = SceneObjectUtils::FindChildByName(self, "DoneRays2");
    std::vector<engine::Image*> images;
    self.GetComponentsInChildren(images, true);
    m_images.assign(images.begin(), images.end());
    // Invisible until it has progress to show.
    ShowImages(false);
    m_awakened = true;
}

bool UIValidateButton::SetValidationProgress(float in_progress) {
    if (!m_awakened) return false;
    // After the first call this only moves the target; the bar itself changes in UpdateFilling.
    m_progress = in_progress;
    if (!m_initialised) Initialise();
    return true;
}

void UIValidateButton::Initialise() {
    m_initialised = true;
    ShowImages(true);
    engine::Image* icon = m_progressIcon.Get();
    // Progress that is already complete on the first call skips the filling and the change: no
    // sound, no tutorial message, no attract animation and no rays, but the button can be pressed
    // at once.
    if (m_progress >= 1.0f) {
        m_animState = AnimationState::FILLED;
        SetUniformScale(m_doneContainer.Get(), 1.0f);
        if (icon != nullptr) icon->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        if (engine::SceneObject* rays = m_doneRays1.Get()) rays->SetActive(false);
        if (engine::SceneObject* rays = m_doneRays2.Get()) rays->SetActive(false);
        SetInteractive(false, true);
        SetFill(1.0f);
    } else {
        m_animState = AnimationState::FILLING;
        SetUniformScale(m_doneContainer.Get(), 0.0f);
        if (icon != nullptr) icon->SetColor(glm::vec4(1.0f));
        // The bar starts at the first progress received rather than growing from zero. A first
        // call with 0.4 shows 0.4 at once; a later 0.7 then takes about 0.3 seconds to reach.
        SetFill(std::min(m_progress, 1.0f));
        SetInteractive(false, false);
    }
}

void UIValidateButton::OnFrame() {
    if (m_initialised) {
        const float dt = Time::GetDeltaTime(TimeChannel::GAME);
        switch (m_animState) {
        case AnimationState::FILLING: UpdateFilling(dt); break;
        case AnimationState::CHANGING_TO_FILLED: UpdateChangingToFilled(dt); break;
        case AnimationState::FILLED: UpdateFilled(dt); break;
        }
    }

    const float appDt = Time::GetDeltaTime(TimeChannel::APP);
    // The pulse decays on APP time, while the states above run on GAME time. Its fall speeds up:
    // with a step of 0.02 seconds a fresh pulse gets gravity 0.5 + 20 * 0.02 = 0.9 and drops from
    // 0.25 to 0.232. It is gone after roughly 0.14 seconds.
    if (m_pulseFactor > 0.0f) {
        m_pulseGravity += k_pulseGravityRate * appDt;
        m_pulseFactor = std::max(m_pulseFactor - m_pulseGravity * appDt, 0.0f);
    } else {
        m_pulseGravity = 0.0f;
    }

    // Asked each frame: at a scene change the director and its services go before the scene's UI.
    LocalDirector* director = LocalDirector::GetInstance();
    ActivityValidationService* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
    engine::Image* icon = m_progressIcon.Get();
    if (validation != nullptr && icon != nullptr) {
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&icon->GetObject().GetTransform())) {
            glm::vec3 corners[4];
            rect->GetWorldCorners(corners);
            // The mean of the four corners is the rectangle's centre wherever its pivot lies. It
            // is sent each frame, so the target follows a button that moves.
            validation->SetValidateButtonPosition((corners[0] + corners[1] + corners[2] + corners[3]) / 4.0f);
        }
    }
}

void UIValidateButton::UpdateFilling(float in_dt) {
    // Breathing quickens as progress grows: a cycle lasts 1.5 seconds at 0, 1 second at 0.5 and
    // 0.5 seconds at 1.
    const float cycle = std::lerp(1.5f, 0.5f, m_progress);
    if (engine::Image* icon = m_progressIcon.Get()) {
        // Maps the sine from -1..1 to 0..1, so the scale swings between 0.95 and 1.05. Timer 0
        // gives a wave of 0.5 and a scale of 1, which is where a pulse restarts it; a fresh pulse
        // therefore draws the icon at 1.25.
        const float wave = (std::sin(2.0f * std::numbers::pi_v<float> * m_progressIconAnimTimer / cycle) + 1.0f) / 2.0f;
        SetUniformScale(&icon->GetObject(), std::lerp(0.95f, 1.05f, wave) + m_pulseFactor);
    }
    m_progressIconAnimTimer = std::fmod(m_progressIconAnimTimer + in_dt, cycle);
    engine::Image* fill = m_progressFill.Get();
    const float current = fill != nullptr ? fill->GetFillAmount() : 0.0f;
    // Growth is limited to one width per second, but a drop is not limited: if the target falls
    // below the drawn amount, the bar goes back to it in one frame. With 0.5 drawn, a step of 0.1
    // and a target of 0.55, the result is 0.55.
    const float width = std::min(std::min(current + in_dt, m_progress), 1.0f);
    SetFill(width);
    if (width < 1.0f) return;
    // From here the timer counts the seconds of the change, so the leftover breathing phase must
    // go.
    m_progressIconAnimTimer = 0.0f;
    SetFill(1.0f);
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(k_filledSound);
    m_animState = AnimationState::CHANGING_TO_FILLED;
}

void UIValidateButton::UpdateChangingToFilled(float in_dt) {
    // The timer is tested before drawing and advanced after it, so the frame that ends the change
    // still draws below with t at exactly 1: icon fully transparent, finished button at full size.
    // The clamp keeps a long frame from overshooting.
    if (m_progressIconAnimTimer >= k_changeToFilledTime) {
        m_progressIconAnimTimer = k_changeToFilledTime;
        SetInteractive(true, true);
        m_animState = AnimationState::FILLED;
        // Sent once, as the state has already moved to FILLED and this function does not run
        // again. The button is pressable before the message goes out.
        TutorialBank::GetInstance().ProcessMessage(k_validatedMessage);
    }
    // Halfway, at 0.3 of 0.6 seconds, t is 0.5: the icon is 1.75 times its size and half
    // transparent.
    const float t = m_progressIconAnimTimer / k_changeToFilledTime;
    if (engine::Image* icon = m_progressIcon.Get()) {
        SetUniformScale(&icon->GetObject(), std::lerp(1.0f, 2.5f, t));
        icon->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 1.0f - t));
    }
    // A back ease-out rises past full size before settling at 1, which gives the finished button a
    // small bounce.
    SetUniformScale(m_doneContainer.Get(), EasingCurves::GetValue(EasingType::BACK_EASE_OUT, t));
    m_progressIconAnimTimer += in_dt;
}

void UIValidateButton::UpdateFilled(float in_dt) {
    // The two ray objects turn in opposite directions, 30 degrees per second each.
    Turn(m_doneRays1.Get(), -k_raysTurnRate * in_dt);
    Turn(m_doneRays2.Get(), k_raysTurnRate * in_dt);
}

void UIValidateButton::Pulse() {
    // Past the filling state the timer measures the change to the finished look, and resetting it
    // here would restart that change.
    if (m_animState != AnimationState::FILLING) return;
    m_progressIconAnimTimer = 0.0f;
    m_pulseFactor = k_pulseInitialMagnitude;
    m_pulseGravity = k_pulseInitialGravity;
}

void UIValidateButton::ShowImages(bool in_show) {
    for (const engine::Ref<engine::Image>& image : m_images) {
        if (engine::Image* live = image.Get()) live->SetEnabled(in_show);
    }
}

void UIValidateButton::SetFill(float in_width) {
    if (engine::Image* fill = m_progressFill.Get()) fill->SetFillAmount(in_width);
}

void UIValidateButton::SetInteractive(bool in_attract, bool in_interactive) {
    if (UIButtonAnimation* animation = m_animation.Get()) animation->SetAttract(in_attract);
    if (UIButtonInteractionController* controller = m_interactionController.Get()) controller->SetLocalInteractable(in_interactive);
}

} // namespace game
