/*
 * Places the avatars of the event by moving the container above each of them into a slot of the
 * scene. Init comes first and stores the service, the avatars and the arrangement set;
 * SetCharacterArrangement can then be called again for each stage. DestroyAvatars ends the use:
 * the initialised flag stays set, so a controller serves one group of avatars.
 */
#include "camera/event/EventSceneController.h"

#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace game {

namespace {

void PlaceContainer(CharacterAvatar* in_avatar, engine::Transform* in_slot) {
    if (in_avatar == nullptr || in_slot == nullptr) return;
    // The avatar's parent is moved, so the avatar's own offset inside it is kept.
    engine::Transform* container = in_avatar->GetTrans() != nullptr ? in_avatar->GetTrans()->GetParent() : nullptr;
    if (container == nullptr) return;
    // With false the world position is not preserved. The resets after it put the container
    // exactly on the slot, with the slot's scale and rotation; glm's quaternion takes w first, so
    // this one is the identity.
    container->SetParent(in_slot, false);
    container->SetLocalPosition(glm::vec3(0.0f));
    container->SetLocalScale(glm::vec3(1.0f));
    container->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace

void EventSceneController::Init(CharacterAvatarService* in_avatarService, CharacterAvatar* in_customer,
                                CharacterAvatar* in_leftFriend, CharacterAvatar* in_rightFriend) {
    if (m_initialized) return;
    engine::SceneObject* set = GetWorld().FindObject(k_arrangementSetName);
    m_characterArrangementSet = set != nullptr ? &set->GetTransform() : nullptr;
    if (m_characterArrangementSet == nullptr) {
        engine::Log::Warning("EventSceneController::Init", "the scene has no '{}'; the avatars stay where they are", k_arrangementSetName);
    }
    m_avatarService = in_avatarService;
    m_customerAvatar = in_customer;
    m_leftFriendAvatar = in_leftFriend;
    m_rightFriendAvatar = in_rightFriend;
    m_initialized = true;
}

bool EventSceneController::SetCharacterArrangement(std::string_view in_name) {
    // The customer counts as one in any case. With one friend the count is 2, so "Arrangement"
    // looks for "Arrangement2".
    const int count = 1 + (m_leftFriendAvatar != nullptr ? 1 : 0) + (m_rightFriendAvatar != nullptr ? 1 : 0);
    const std::string name = std::string(in_name) + std::to_string(count);
    engine::Transform* arrangement = m_characterArrangementSet != nullptr ? m_characterArrangementSet->Find(name) : nullptr;
    if (arrangement == nullptr) {
        engine::Log::Warning("EventSceneController::SetCharacterArrangement", "no arrangement '{}'; the avatars stay where they are", name);
        return false;
    }
    engine::Transform* left = arrangement->Find("Left");
    engine::Transform* middle = arrangement->Find("Middle");
    engine::Transform* right = arrangement->Find("Right");
    // An avatar or slot that is null is skipped inside PlaceContainer, and the others are still
    // placed.
    PlaceContainer(m_customerAvatar, middle != nullptr ? middle : right);
    PlaceContainer(m_leftFriendAvatar, left);
    PlaceContainer(m_rightFriendAvatar, right);
    return true;
}

void EventSceneController::DestroyAvatars() {
    if (m_avatarService != nullptr) m_avatarService->DestroyAllAvatars();
    // The service has just destroyed the objects behind these pointers, so they must not be kept.
    m_customerAvatar = nullptr;
    m_leftFriendAvatar = nullptr;
    m_rightFriendAvatar = nullptr;
}

} // namespace game
