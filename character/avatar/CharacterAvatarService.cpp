/*
 * Creates, finds and destroys the avatars on screen. m_characters owns them, while each character
 * holds a bare pointer back to its avatar that has to be cleared before the avatar dies.
 * CreateAvatar builds a container with a rig inside, wraps the rig in an avatar and registers it
 * with the animation service when there is one. Both destroy methods take avatars out of the list
 * first and then share DestroyOne for the teardown. In between, the late update moves the
 * attachments along with their targets.
 */
#include "character/avatar/CharacterAvatarService.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/animation/CharacterAnimationSettings.h"
#include "character/model/Character.h"
#include "framework/core/Director.h"
#include "framework/data/ResourceLevelSettings.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

namespace {

// Any level other than 1 becomes 0, so the result is 0 or 1 and can index the rig templates.
int MaxResourceLevel() { return static_cast<int>(ResourceLevelSettings::GetInstance().MaxResourceLevelForMemory()) == 1 ? 1 : 0; }

} // namespace

CharacterAvatarService::CharacterAvatarService() : m_resourceLevel(MaxResourceLevel()) {}

// Clears the back pointers only, so that no character is left pointing at a freed avatar. The full
// teardown is in DestroyAllAvatars, after which this loop finds nothing to do.
CharacterAvatarService::~CharacterAvatarService() {
    for (const std::unique_ptr<CharacterAvatar>& avatar : m_characters) avatar->GetChar().SetAvatar(nullptr);
}

// Replaces the value read in the constructor. It affects avatars made from now on; existing ones
// keep their rig.
void CharacterAvatarService::OnCompleteInitialisation() { m_resourceLevel = MaxResourceLevel(); }

void CharacterAvatarService::OnUnregister() { DestroyAllAvatars(); }

void CharacterAvatarService::ServiceLateUpdate() {
    for (const std::unique_ptr<CharacterAvatar>& avatar : m_characters) avatar->UpdateAttachments();
}

CharacterAvatar* CharacterAvatarService::CreateAvatar(std::shared_ptr<Character> in_char, AttachmentPolicy in_attachmentPolicy,
                                                      IAvatarBody::ClothingMode in_clothingMode, CharacterAvatar::HairMode in_hairMode,
                                                      int in_editFlags, std::optional<glm::vec3> in_worldPosition,
                                                      std::optional<glm::vec3> in_localScale,
                                                      std::shared_ptr<const CharacterAnimationSettings> in_animationSettings) {
    engine::World* world = engine::World::Current();
    if (in_char == nullptr || world == nullptr) return nullptr;
    for (const std::unique_ptr<CharacterAvatar>& avatar : m_characters) {
        // Duplicates are matched by name, so a second Character object with the same name is
        // refused too, although TryGetAvatar compares addresses.
        if (avatar->GetChar().GetName() == in_char->GetName()) return nullptr;
    }
    engine::SceneObject& container = world->CreateObject(std::string(k_containerName));
    const std::string_view rigPath = k_rigTemplates[static_cast<std::size_t>(m_resourceLevel)];
    engine::SceneObject* rig = world->Instantiate(rigPath, &container);
    if (rig == nullptr) {
        engine::Log::Error("CharacterAvatarService::CreateAvatar", "rig '{}' cannot be made; '{}' has no avatar", rigPath, in_char->GetName());
        // The container was made before the rig, so it has to be removed here or it would stay
        // behind empty.
        world->Destroy(container);
        return nullptr;
    }
    if (in_worldPosition) rig->GetTransform().SetPosition(*in_worldPosition);
    // The scale goes on the container rather than the rig, so that attachment objects placed
    // beside the rig are scaled with it.
    if (in_localScale) container.GetTransform().SetLocalScale(*in_localScale);

    auto avatar = std::make_unique<CharacterAvatar>(in_char, *rig, m_resourceLevel, in_attachmentPolicy, in_clothingMode, in_hairMode,
                                                    in_editFlags);
    // The pointer stays valid when the list grows, because the vector moves the unique_ptrs and
    // not the avatars.
    CharacterAvatar* created = avatar.get();
    m_characters.push_back(std::move(avatar));
    // Without a director or an animation service the avatar is still created, just not registered
    // for animation.
    if (CharacterAnimationService* animation = m_ownerDirector != nullptr ? m_ownerDirector->GetService<CharacterAnimationService>() : nullptr) {
        animation->AddCharacter(*created, std::move(in_animationSettings));
    }
    // Set last: while the layers are built and the animation is registered, the character does not
    // point to this avatar yet.
    in_char->SetAvatar(created);
    return created;
}

CharacterAvatar* CharacterAvatarService::TryGetAvatar(const Character& in_char) const {
    for (const std::unique_ptr<CharacterAvatar>& avatar : m_characters) {
        if (&avatar->GetChar() == &in_char) return avatar.get();
    }
    return nullptr;
}

// The rig goes last because the earlier steps still work on objects that belong to it. The caller
// keeps io_avatar alive throughout and frees it afterwards.
void CharacterAvatarService::DestroyOne(CharacterAvatar& io_avatar) {
    io_avatar.DestroyLayers();
    // Leaves the pointer alone if the character has meanwhile been given another avatar.
    if (io_avatar.GetChar().GetAvatar() == &io_avatar) io_avatar.GetChar().SetAvatar(nullptr);
    // Stale entries would drive a destroyed skeleton and keep the name taken.
    if (CharacterAnimationService* animation = m_ownerDirector != nullptr ? m_ownerDirector->GetService<CharacterAnimationService>() : nullptr) {
        animation->RemoveCharacter(io_avatar);
    }
    io_avatar.UnloadTextures();
    // The container goes with the rig and every attachment object placed under it.
    if (engine::SceneObject* rig = io_avatar.GetRig()) {
        engine::SceneObject* container = rig->GetParent();
        // The parent is destroyed only if it bears the container's name. A rig that was moved
        // under some other object is destroyed alone, and that object survives.
        rig->GetWorld().Destroy(container != nullptr && container->GetName() == k_containerName ? *container : *rig);
    }
}

bool CharacterAvatarService::DestroyAvatar(const Character& in_char) {
    const auto it = std::find_if(m_characters.begin(), m_characters.end(),
                                 [&](const std::unique_ptr<CharacterAvatar>& in_avatar) { return &in_avatar->GetChar() == &in_char; });
    if (it == m_characters.end()) return false;
    // Taken out of the list before the teardown, so that a lookup or late update cannot reach a
    // half-destroyed avatar. It is freed when this method returns.
    std::unique_ptr<CharacterAvatar> avatar = std::move(*it);
    m_characters.erase(it);
    DestroyOne(*avatar);
    return true;
}

bool CharacterAvatarService::DestroyAllAvatars() {
    // The whole list is moved to a local first, so m_characters is already empty while DestroyOne
    // runs. The result is true even when there was nothing to destroy.
    std::vector<std::unique_ptr<CharacterAvatar>> avatars = std::move(m_characters);
    m_characters.clear();
    for (const std::unique_ptr<CharacterAvatar>& avatar : avatars) DestroyOne(*avatar);
    return true;
}

} // namespace game
