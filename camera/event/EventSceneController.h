#pragma once
// The event scene's stage: the customer and her one or two friends, placed in the slots of an
// arrangement of "CharacterArrangements" (children named the arrangement and the number of
// avatars, "PreShoot2", "Arrangement3", ...; slots "Left", optional "Middle", "Right"). The
// customer stands in "Middle" when the arrangement has one, else in "Right". Lives with its
// scene; main thread only.

#include "engine/core/Component.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace game {

class CharacterAvatar;
class CharacterAvatarService;

class EventSceneController final : public engine::Component {
public:
    static constexpr const char* k_arrangementSetName = "CharacterArrangements";

    // Once: later calls are ignored.
    void Init(CharacterAvatarService* in_avatarService, CharacterAvatar* in_customer, CharacterAvatar* in_leftFriend,
              CharacterAvatar* in_rightFriend);
    // Moves the avatars' containers into the slots of in_name + count; false (logged, the
    // avatars stay where they are) when the scene has no such arrangement.
    bool SetCharacterArrangement(std::string_view in_name);
    void DestroyAvatars();

    bool IsInitialized() const { return m_initialized; }
    CharacterAvatar* GetCustomerAvatar() const { return m_customerAvatar; }
    CharacterAvatar* GetLeftFriendAvatar() const { return m_leftFriendAvatar; }
    CharacterAvatar* GetRightFriendAvatar() const { return m_rightFriendAvatar; }

private:
    // Owned by the avatar service; forgotten when DestroyAvatars destroys them.
    CharacterAvatar* m_customerAvatar = nullptr;
    CharacterAvatar* m_leftFriendAvatar = nullptr;
    CharacterAvatar* m_rightFriendAvatar = nullptr;
    engine::Transform* m_characterArrangementSet = nullptr;
    CharacterAvatarService* m_avatarService = nullptr;
    bool m_initialized = false;
};

} // namespace game
