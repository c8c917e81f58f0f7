#pragma once
// What the make-up modes need of the customer's avatar, and nothing more: her character, her
// make-up layer and attachments, her skeleton and its animation track. The scene adapts its
// avatar to it; tests give a small rig. The avatar outlives the modes that hold it. Main thread.

#include "progress/game/Characters.h"

#include <string_view>

namespace engine { class SkeletonAnimation; }

namespace game {

class Character;
class CharacterAttachments;
class CharacterMakeUp;

class IMakeUpAvatar {
public:
    virtual ~IMakeUpAvatar() = default;

    virtual Characters GetCharacterType() const = 0;
    // The character record; null when the avatar has none.
    virtual Character* GetCharacter() const = 0;
    // The make-up layer; null when the avatar has none.
    virtual CharacterMakeUp* GetMakeUp() const = 0;
    // The stickers and accessories on her; null when the avatar has none.
    virtual CharacterAttachments* GetAttachments() const = 0;
    // The skeleton in the world; null when the avatar has none.
    virtual engine::SkeletonAnimation* GetSkeletonAnimation() const = 0;
    // The skeleton data's scale (world units of one skeleton unit).
    virtual float GetSkeletonScale() const = 0;
    virtual int GetSortingOrder() const = 0;
    // Plays (or, queued, adds after the current entry) an animation on a track of her animation
    // controller.
    virtual void PlayAnimation(int in_track, std::string_view in_name, bool in_loop, float in_delay, bool in_queued) = 0;
    // The customer reacts happily (her animation service's success event).
    virtual void ReactToSuccess() = 0;
};

} // namespace game
