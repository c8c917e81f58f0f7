#pragma once
// Creates and owns the avatars of a scene, at most one per character name, links each record
// to its avatar, registers it with the scene's animation service, updates the attachments after
// every frame and tears everything down (the container with the rig and its attachment objects,
// the animation entry, the textures) when an avatar is destroyed or the scene ends. A scene
// service; lives as long as its director. Main thread only.

#include "character/avatar/CharacterAvatar.h"
#include "framework/core/Service.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

struct CharacterAnimationSettings;

class CharacterAvatarService final : public Service {
public:
    // Rig templates by resource level (MEDIUM, HIGH).
    static constexpr std::array<std::string_view, 2> k_rigTemplates{"CharacterMasterRig/CharacterMed", "CharacterMasterRig/Character"};
    static constexpr std::string_view k_containerName = "CharacterContainer";

    CharacterAvatarService();
    ~CharacterAvatarService() override;

    // Builds the character's avatar in a new "CharacterContainer"; null when an avatar of the
    // same name exists here or the rig template cannot be made (logged).
    CharacterAvatar* CreateAvatar(std::shared_ptr<Character> in_char, AttachmentPolicy in_attachmentPolicy,
                                  IAvatarBody::ClothingMode in_clothingMode, CharacterAvatar::HairMode in_hairMode, int in_editFlags,
                                  std::optional<glm::vec3> in_worldPosition = std::nullopt,
                                  std::optional<glm::vec3> in_localScale = std::nullopt,
                                  std::shared_ptr<const CharacterAnimationSettings> in_animationSettings = nullptr);
    // The avatar of this record object here, or null.
    CharacterAvatar* TryGetAvatar(const Character& in_char) const;
    // False when the record has no avatar here.
    bool DestroyAvatar(const Character& in_char);
    // Always true.
    bool DestroyAllAvatars();
    std::size_t GetAvatarCount() const { return m_characters.size(); }
    int GetResourceLevel() const { return m_resourceLevel; }

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceLateUpdate() override;

private:
    void DestroyOne(CharacterAvatar& io_avatar);

    std::vector<std::unique_ptr<CharacterAvatar>> m_characters;  // in creation order
    int m_resourceLevel = 0;
};

} // namespace game
