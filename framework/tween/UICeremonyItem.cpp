/*
 * Carries out the steps of a ceremony. Animations advance their tween by the channel's delta time
 * and write the result to their UI element, while sound and text steps act at once and hand back
 * null.
 */
#include "framework/tween/UICeremonyItem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/media/AudioService.h"

#include <array>

namespace game {

void Vector3ActiveTween::Update(TimeChannel in_timeChannel) {
    // Leaves before the tween is touched, so X stays where Initialise put it.
    if (m_ceremonyType != UICeremonyUpdateType::SCALE && m_ceremonyType != UICeremonyUpdateType::MOVE) return;
    // The tween advances before the element is looked up, so an animation whose element has gone
    // still runs to its end and does not hold up the ceremony.
    const glm::vec3 value = m_tween.UpdateWithDeltaX(Time::GetDeltaTime(in_timeChannel));
    engine::SceneObject* element = m_uiElement.Get();
    if (element == nullptr) return;
    if (m_ceremonyType == UICeremonyUpdateType::SCALE) {
        element->GetTransform().SetLocalScale(value);
    } else {
        element->GetTransform().SetPosition(value);
    }
}

void ColourActiveTween::Update(TimeChannel in_timeChannel) {
    // Advanced even without an image, for the same reason as in Vector3ActiveTween.
    const glm::vec4 value = m_tween.UpdateWithDeltaX(Time::GetDeltaTime(in_timeChannel));
    if (engine::Image* image = m_uiElement.Get()) image->SetColor(value);
}

ActiveTween* UISoundCeremonyItem::Perform() {
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound(m_soundId, 0);
    return nullptr;
}

ActiveTween* UITextCeremonyItem::Perform() {
    if (TextLocalisationMono* label = m_uiLabel.Get()) {
        const std::array<std::string, 1> params{m_textToSet};
        label->SetText(k_textKey, params);
    }
    return nullptr;
}

} // namespace game
