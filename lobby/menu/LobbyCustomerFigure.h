#pragma once
// The customer as the lobby shows her: her look on the shared character rig, played by the
// skeletal runtime, with the lobby's reactions (intro wave, success laugh) and an idle loop.
// The lobby's only contact with how a customer is drawn: one object under the customer node,
// made and destroyed by LobbySceneController. Main thread only.

#include "engine/core/Ref.h"
#include "progress/game/Characters.h"

#include <string_view>

namespace engine {
class SceneObject;
class SkeletonAnimation;
class Transform;
}

namespace game {

// Gives the rig in_character's own skin when it has one (else it keeps the default look).
void ApplyCharacterSkin(engine::SkeletonAnimation& io_skeleton, Characters in_character);

class LobbyCustomerFigure {
public:
    static constexpr const char* k_templatePath = "CharacterMasterRig/Character";
    static constexpr const char* k_idleAnimation = "idle";

    // Makes her figure under in_parent (local placement kept at the origin); none, logged, when
    // the rig cannot be made. Her own skin when the rig has one, else the default look.
    static LobbyCustomerFigure Create(Characters in_character, engine::Transform& in_parent);

    bool IsValid() const { return m_object.Get() != nullptr; }
    Characters GetCharacter() const { return m_character; }
    void SetSortingOrder(int in_order);
    // Plays a one-off reaction, then the idle loop again.
    void PlayReaction(std::string_view in_animation);
    void Destroy();

private:
    engine::SkeletonAnimation* Skeleton() const;

    engine::Ref<engine::SceneObject> m_object;
    Characters m_character = Characters::NONE;
};

} // namespace game
