/*
 * Owns the hand avatars and ties each one to a character record and to a container object in the
 * scene. CreateHandAvatar builds the objects, stores the avatar and sets the record's back
 * pointer; the destroy methods take avatars off the list and let DestroyOne undo that. Both update
 * hooks iterate over the same list, so creating or destroying an avatar from inside an avatar's
 * update would invalidate the loop.
 */
#include "character/hand/CharacterHandAvatarService.h"

#include "character/model/Character.h"
#include "framework/data/ResourceLevelSettings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

namespace {

// Folds the setting into the two indices of the avatar's texture scale table: 1 stays 1 (scale
// 1.0), while 0, 2 or another value becomes 0 (scale 0.5).
int MaxResourceLevel() { return static_cast<int>(ResourceLevelSettings::GetInstance().MaxResourceLevelForMemory()) == 1 ? 1 : 0; }

} // namespace

CharacterHandAvatarService::CharacterHandAvatarService() : m_resourceLevel(MaxResourceLevel()) {}

CharacterHandAvatarService::~CharacterHandAvatarService() {
    // Records are shared and may outlive the service, so their raw back pointers are cleared.
    // After OnUnregister the list is empty and this does nothing.
    for (const std::unique_ptr<CharacterHandAvatar>& avatar : m_characters) avatar->GetChar().SetHandAvatar(nullptr);
}

void CharacterHandAvatarService::OnCompleteInitialisation() { m_resourceLevel = MaxResourceLevel(); }

void CharacterHandAvatarService::OnUnregister() { DestroyAllAvatars(); }

void CharacterHandAvatarService::ServiceUpdate() {
    for (const std::unique_ptr<CharacterHandAvatar>& avatar : m_characters) avatar->Update();
}

void CharacterHandAvatarService::ServiceLateUpdate() {
    for (const std::unique_ptr<CharacterHandAvatar>& avatar : m_characters) avatar->UpdateAttachments();
}

CharacterHandAvatar* CharacterHandAvatarService::CreateHandAvatar(std::shared_ptr<Character> in_char, AttachmentPolicy /*in_attachmentPolicy*/,
                                                                  std::optional<glm::vec3> in_worldPosition,
                                                                  std::optional<glm::vec3> in_localScale) {
    engine::World* world = engine::World::Current();
    // Checked before anything is created, so a refused call leaves no object in the scene.
    if (in_char == nullptr || world == nullptr || TryGetAvatar(*in_char) != nullptr) return nullptr;
    engine::SceneObject& container = world->CreateObject(std::string(k_containerName));
    engine::SceneObject* hand = world->Instantiate(k_handTemplate, &container);
    if (hand == nullptr) {
        engine::Log::Error("CharacterHandAvatarService::CreateHandAvatar", "'{}' cannot be made; '{}' has no hand avatar", k_handTemplate,
                           in_char->GetName());
        // The container was made before the template failed and would otherwise stay behind empty.
        world->Destroy(container);
        return nullptr;
    }
    hand->GetTransform().SetLocalScale(k_handScale);
    if (in_worldPosition) hand->GetTransform().SetPosition(*in_worldPosition);
    // The caller's scale goes on the container and multiplies the hand's own: 0.5 here gives 2.1 *
    // 0.5 = 1.05.
    if (in_localScale) container.GetTransform().SetLocalScale(*in_localScale);
    m_characters.push_back(std::make_unique<CharacterHandAvatar>(in_char, *hand, m_resourceLevel));
    in_char->SetHandAvatar(m_characters.back().get());
    return m_characters.back().get();
}

CharacterHandAvatar* CharacterHandAvatarService::TryGetAvatar(const Character& in_char) const {
    for (const std::unique_ptr<CharacterHandAvatar>& avatar : m_characters) {
        // Records are matched by address, so two records of the same customer count as different.
        if (&avatar->GetChar() == &in_char) return avatar.get();
    }
    return nullptr;
}

void CharacterHandAvatarService::DestroyOne(CharacterHandAvatar& io_avatar) {
    io_avatar.UnloadTextures();
    if (io_avatar.GetChar().GetHandAvatar() == &io_avatar) io_avatar.GetChar().SetHandAvatar(nullptr);
    if (engine::SceneObject* hand = io_avatar.GetObject()) {
        // The parent is destroyed only when its name shows it to be the container; a hand placed
        // under another object goes alone.
        engine::SceneObject* container = hand->GetParent();
        hand->GetWorld().Destroy(container != nullptr && container->GetName() == k_containerName ? *container : *hand);
    }
}

bool CharacterHandAvatarService::DestroyAvatar(const Character& in_char) {
    const auto it = std::find_if(m_characters.begin(), m_characters.end(),
                                 [&](const std::unique_ptr<CharacterHandAvatar>& in_avatar) { return &in_avatar->GetChar() == &in_char; });
    if (it == m_characters.end()) return false;
    // Moved out first, so the avatar survives the erase and TryGetAvatar no longer finds it while
    // it is taken down.
    std::unique_ptr<CharacterHandAvatar> avatar = std::move(*it);
    m_characters.erase(it);
    DestroyOne(*avatar);
    return true;
}

bool CharacterHandAvatarService::DestroyAllAvatars() {
    std::vector<std::unique_ptr<CharacterHandAvatar>> avatars = std::move(m_characters);
    m_characters.clear();
    for (const std::unique_ptr<CharacterHandAvatar>& avatar : avatars) DestroyOne(*avatar);
    return true;
}

} // namespace game
