/*
 * Drives an object's scale with two tweens in strict turn: idleTween advances only once introTween
 * has finished, and Restart rewinds both.
 */
#include "flow/UIAppearElastic.h"

#include "engine/core/SceneObject.h"
#include "framework/core/Time.h"

namespace game {

void UIAppearElastic::Restart() {
    introTween.Initialise(0.0f, 0.7f, 0.0f, 1.0f, EasingType::ELASTIC_EASE_OUT, EasingOption::NORMAL, 1);
    idleTween.Initialise(0.0f, 0.5f, 1.0f, 0.9f, EasingType::QUAD_EASE_INOUT, EasingOption::PINGPONG, 1);
}

void UIAppearElastic::SetScale(float in_scale) { GetObject().GetTransform().SetLocalScale(glm::vec3(in_scale)); }

void UIAppearElastic::OnFrame() {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (!introTween.IsFinished()) {
        introTween.UpdateWithDeltaX(dt);
        // The finishing frame uses the exact end value 1, which is where the pulse begins.
        SetScale(introTween.IsFinished() ? introTween.GetEndValue() : introTween.GetValue());
        return;
    }
    SetScale(idleTween.UpdateWithDeltaX(dt));
    // Setting X back to 0 after a finished run makes the pulse repeat.
    if (idleTween.IsFinished()) idleTween.UpdateWithAbsX(0.0f);
}

} // namespace game
