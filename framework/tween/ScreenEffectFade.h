#pragma once
// A fade of the whole screen to black and back. FadeToBlack turns the effect on and darkens
// the screen; the screen stays black until FadeToWhite has brought it back, which then turns
// the effect off. Drawn by the ScreenEffectMono on the main camera. A service of whichever
// director registers it; the drawing component outlives it on the camera. Main thread only.

#include "engine/core/Ref.h"
#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/FSM.h"
#include "framework/core/Service.h"
#include "framework/tween/VectorTween.h"

#include <optional>

namespace game {

class ScreenEffectMono;

class ScreenEffectFade final : public Service {
public:
    enum class FadeType { BLACK = 0, WHITE = 1 };

    ScreenEffectFade();

    void FadeToBlack(float in_duration);
    // Runs only while the effect is on, that is after a fade to black.
    void FadeToWhite(float in_duration);
    const glm::vec4& GetColour() const { return m_colour; }
    bool IsOn() const { return m_fsm.GetCurrentState() == static_cast<int32_t>(OnOffFSM::State::ON); }
    // Advances the fade; public so that an owner without a director may drive it.
    void ServiceUpdate() override { m_fsm.UpdateFSM(); }

private:
    void StartFade(const glm::vec4& in_from, const glm::vec4& in_to, float in_duration, FadeType in_type);
    void UpdateOn();
    void Show(bool in_enabled) const;

    engine::Ref<ScreenEffectMono> m_screenEffectMono;  // none without a main camera
    glm::vec4 m_colour{0.0f};
    FadeType m_fadeType = FadeType::BLACK;
    std::optional<ColorTween> m_colourTween;
    FSM<OnOffFSM> m_fsm{"ScreenEffectFade", false};
};

} // namespace game
