/*
 * Makes flash objects from a template and drives the alpha of their image with two tweens, one in
 * and one out. The factories set up the tweens after instantiation, and OnFrame runs the fade in
 * to its end before it looks at the waiting time or a kill. Whether the fade-out tween was
 * initialised decides if a flash can end by itself.
 */
#include "flow/effects/FlashEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "flow/UIBase.h"
#include "flow/effects/EffectSupport.h"

namespace game {

FlashEffect* FlashEffect::Make(engine::World& io_world) {
    engine::SceneObject* object = io_world.Instantiate(k_templatePath);
    FlashEffect* flash = object != nullptr ? object->GetComponent<FlashEffect>() : nullptr;
    if (flash == nullptr) {
        engine::Log::Error("FlashEffect::Make", "cannot make a flash from '{}'; no flash is shown", k_templatePath);
        // The template was instantiated but carries no flash component, so the object is removed
        // rather than left in the scene.
        if (object != nullptr) io_world.Destroy(*object);
    }
    return flash;
}

FlashEffect* FlashEffect::CreateFlash() {
    engine::World* world = engine::World::Current();
    FlashEffect* flash = world != nullptr ? Make(*world) : nullptr;
    if (flash == nullptr) return nullptr;
    flash->m_fadeInTween.Initialise(0.0f, k_fadeInTime, 0.0f, 1.0f, EasingType::QUAD_EASE_OUT, EasingOption::NORMAL, 1);
    flash->m_fadeOutTween.Initialise(0.0f, k_fadeOutTime, 1.0f, 0.0f, EasingType::QUAD_EASE_IN, EasingOption::NORMAL, 1);
    return flash;
}

FlashEffect* FlashEffect::SlowFlash(float in_time) {
    engine::World* world = engine::World::Current();
    FlashEffect* flash = world != nullptr ? Make(*world) : nullptr;
    if (flash == nullptr) return nullptr;
    // The fade-out tween stays uninitialised, so HasFadeOut is false and OnFrame never gets as far
    // as destroying the object.
    flash->m_fadeInTween.Initialise(0.0f, in_time, 0.0f, 1.0f, EasingType::QUAD_EASE_IN, EasingOption::NORMAL, 1);
    return flash;
}

void FlashEffect::KillFlash() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    for (FlashEffect* flash : world->FindComponents<FlashEffect>(true)) flash->Kill();
}

void FlashEffect::OnFirstFrame() {
    m_flashImage = GetObject().GetComponent<engine::Image>();
    if (UICanvasController* canvas = UICanvasController::GetMain()) {
        GetObject().GetTransform().SetParent(&canvas->GetTransform(), false);
    }
    // Starts transparent, so the image does not show at the template's alpha before the first fade
    // step.
    SetAlpha(0.0f);
}

void FlashEffect::SetAlpha(float in_alpha) {
    engine::Image* image = m_flashImage.Get();
    if (image == nullptr) return;
    glm::vec4 colour = image->GetColor();
    colour.a = in_alpha;
    image->SetColor(colour);
}

void FlashEffect::OnFrame() {
    const float dt = EffectDeltaTime();
    // Counts from the first frame, fade in included: with 0.1 s in and a limit of 2 s, the flash
    // holds for about 1.9 s and is gone after about 2.3 s.
    m_currentWaitTime += dt;
    if (m_fadeInTween.IsInitialised() && !m_fadeInTween.IsFinished()) {
        const float alpha = m_fadeInTween.UpdateWithDeltaX(dt);
        // A finished tween gives its exact end value, so a long last frame still lands on full
        // alpha.
        SetAlpha(m_fadeInTween.IsFinished() ? m_fadeInTween.GetEndValue() : alpha);
        return;
    }
    // A kill during the fade in takes effect here, on the first frame after that fade has
    // finished.
    if (!HasFadeOut() || (!m_killFlash && m_currentWaitTime < k_flashMaxWait)) return;
    const float alpha = m_fadeOutTween.UpdateWithDeltaX(dt);
    SetAlpha(m_fadeOutTween.IsFinished() ? m_fadeOutTween.GetEndValue() : alpha);
    if (m_fadeOutTween.IsFinished()) GetWorld().Destroy(GetObject());
}

} // namespace game
