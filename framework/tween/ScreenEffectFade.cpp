/*
 * Runs a two-state machine whose ON state advances a colour tween and hands the colour to a
 * drawing component on the main camera. A fade to black sets the tween and switches the machine
 * on; a fade to clear only replaces the tween and switches the machine off when it ends.
 */
#include "framework/tween/ScreenEffectFade.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "framework/core/Time.h"
#include "framework/tween/ScreenEffectMono.h"

namespace game {

namespace {
constexpr glm::vec4 k_clear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

ScreenEffectFade::ScreenEffectFade() {
    if (engine::Camera* camera = engine::Camera::GetMain()) {
        ScreenEffectMono* mono = camera->GetObject().GetComponent<ScreenEffectMono>();
        // Reuses a component already on the camera, so a second service does not stack another
        // overlay there.
        m_screenEffectMono = mono != nullptr ? mono : camera->GetObject().AddComponent<ScreenEffectMono>();
    } else {
        engine::Log::Warning("ScreenEffectFade::ScreenEffectFade", "no main camera; fades run but draw nothing");
    }
    // The bindings capture this, so the object must stay at its address while the machine can run
    // them.
    m_fsm.AddStateBinding(OnOffFSM::State::ON, [this] { Show(true); }, [this] { UpdateOn(); });
    m_fsm.AddStateBinding(OnOffFSM::State::OFF, [this] { Show(false); }, nullptr, true);
    m_fsm.Start();
}

void ScreenEffectFade::StartFade(const glm::vec4& in_from, const glm::vec4& in_to, float in_duration, FadeType in_type) {
    const float now = Time::GetTime();
    // Replaces a fade still running. Started at time 12 with duration 0.5, the tween spans 12 to
    // 12.5.
    m_colourTween.emplace(now, now + in_duration, in_from, in_to, EasingType::LINEAR, EasingOption::NORMAL, 1);
    m_fadeType = in_type;
}

void ScreenEffectFade::FadeToBlack(float in_duration) {
    StartFade(k_clear, k_black, in_duration, FadeType::BLACK);
    m_fsm.ExecuteAction(OnOffFSM::Action::TURN_ON);
}

void ScreenEffectFade::FadeToWhite(float in_duration) { StartFade(k_black, k_clear, in_duration, FadeType::WHITE); }

void ScreenEffectFade::UpdateOn() {
    if (m_colourTween) {
        m_colour = m_colourTween->UpdateWithDeltaX(Time::GetDeltaTime(TimeChannel::GAME));
        if (m_colourTween->IsFinished()) {
            m_colourTween.reset();
            // After a fade to black the machine stays on, and m_colour keeps the last value with
            // no tween left.
            if (m_fadeType == FadeType::WHITE) m_fsm.ExecuteAction(OnOffFSM::Action::TURN_OFF);
        }
    }
    if (ScreenEffectMono* mono = m_screenEffectMono.Get()) mono->SetColour(m_colour);
}

void ScreenEffectFade::Show(bool in_enabled) const {
    if (ScreenEffectMono* mono = m_screenEffectMono.Get()) mono->SetEnabled(in_enabled);
}

} // namespace game
