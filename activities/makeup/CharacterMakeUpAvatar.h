#pragma once
// The make-up modes' view of a customer's real avatar: every question goes to the avatar that
// the character record links to at that moment, so that once the scene's avatar service has
// destroyed her avatar the answers are none and nothing dangles. Made and owned by the make-up
// scene's director; lives as long as the scene. Main thread only.

#include "activities/makeup/MakeUpAvatar.h"

#include <memory>

namespace game {

class CharacterAnimationService;
class CharacterAvatar;

class CharacterMakeUpAvatar final : public IMakeUpAvatar {
public:
    // Skeleton units of one pixel of the rig's pages at the high resource level (the pages are
    // drawn at 100 pixels a unit; the medium level halves them).
    static constexpr float k_highLevelSkeletonScale = 0.01f;

    // in_character may be null (the scene then has no customer); in_animations, when given,
    // must outlive this adapter's use.
    CharacterMakeUpAvatar(std::shared_ptr<Character> in_character, CharacterAnimationService* in_animations);

    Characters GetCharacterType() const override;
    Character* GetCharacter() const override { return m_character.get(); }
    CharacterMakeUp* GetMakeUp() const override;
    CharacterAttachments* GetAttachments() const override;
    engine::SkeletonAnimation* GetSkeletonAnimation() const override;
    float GetSkeletonScale() const override;
    int GetSortingOrder() const override;
    void PlayAnimation(int in_track, std::string_view in_name, bool in_loop, float in_delay, bool in_queued) override;
    void ReactToSuccess() override;

private:
    // Her live avatar; null without a record or once it is destroyed.
    CharacterAvatar* Avatar() const;

    std::shared_ptr<Character> m_character;
    CharacterAnimationService* m_animations;
};

} // namespace game
