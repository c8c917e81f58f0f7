/*
 * Answers questions about the avatar by fetching it again through Avatar() on each call and
 * keeping no pointer to it between calls. When there is no record or no avatar, queries fall back
 * to a neutral value (null, NONE, sorting order 0, the high-level scale) and actions do nothing,
 * so callers need no separate liveness check but must test returned pointers.
 */
#include "activities/makeup/CharacterMakeUpAvatar.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/model/Character.h"
#include "character/texture/CharacterTextureSet.h"

namespace game {

CharacterMakeUpAvatar::CharacterMakeUpAvatar(std::shared_ptr<Character> in_character, CharacterAnimationService* in_animations)
    : m_character(std::move(in_character)), m_animations(in_animations) {}

CharacterAvatar* CharacterMakeUpAvatar::Avatar() const { return m_character != nullptr ? m_character->GetAvatar() : nullptr; }

Characters CharacterMakeUpAvatar::GetCharacterType() const {
    return m_character != nullptr ? m_character->GetChar() : Characters::NONE;
}

CharacterMakeUp* CharacterMakeUpAvatar::GetMakeUp() const {
    const CharacterAvatar* avatar = Avatar();
    return avatar != nullptr ? avatar->GetMakeUp() : nullptr;
}

CharacterAttachments* CharacterMakeUpAvatar::GetAttachments() const {
    const CharacterAvatar* avatar = Avatar();
    return avatar != nullptr ? &avatar->GetAttachments() : nullptr;
}

engine::SkeletonAnimation* CharacterMakeUpAvatar::GetSkeletonAnimation() const {
    const CharacterAvatar* avatar = Avatar();
    return avatar != nullptr ? avatar->GetSkeletonAnim() : nullptr;
}

// Resource level 1, or no avatar, gives 0.01; any other level gives 0.02. The factor of two makes
// up for pages at half size: 200 pixels at 0.01 and the same drawing's 100 pixels at 0.02 both
// span 2 units.
float CharacterMakeUpAvatar::GetSkeletonScale() const {
    const CharacterAvatar* avatar = Avatar();
    const bool high = avatar == nullptr || avatar->GetTextureSet().GetResourceLevel() == 1;
    return high ? k_highLevelSkeletonScale : 2.0f * k_highLevelSkeletonScale;
}

int CharacterMakeUpAvatar::GetSortingOrder() const {
    const CharacterAvatar* avatar = Avatar();
    return avatar != nullptr ? avatar->GetSortingOrder() : 0;
}

void CharacterMakeUpAvatar::PlayAnimation(int in_track, std::string_view in_name, bool in_loop, float in_delay, bool in_queued) {
    // The controller takes its arguments in another order: name before track, and queued before
    // delay. Bool and float convert to each other silently, so swapping the last two would still
    // compile.
    if (CharacterAvatar* avatar = Avatar()) avatar->GetAnimController().PlayAnimation(in_name, in_track, in_loop, in_queued, in_delay);
}

void CharacterMakeUpAvatar::ReactToSuccess() {
    if (m_animations != nullptr && Avatar() != nullptr) m_animations->HandleEvent(CharacterAnimationService::EventTrigger::SUCCESS);
}

} // namespace game
