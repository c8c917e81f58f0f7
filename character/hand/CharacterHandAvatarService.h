#pragma once
// Creates one hand avatar per character record in the nail scene, advances the hands' touch
// highlight every frame and their attachments every late frame, and destroys them (the
// "CharacterContainer" with the hand, its rings and touch areas, and the textures). A scene
// service; lives as long as its director. Main thread only.

#include "character/avatar/AvatarBody.h"
#include "character/hand/CharacterHandAvatar.h"
#include "framework/core/Service.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class CharacterHandAvatarService final : public Service {
public:
    static constexpr std::string_view k_handTemplate = "Nails/CharacterHandAvatar";
    static constexpr std::string_view k_containerName = "CharacterContainer";
    static constexpr glm::vec3 k_handScale{2.1f, 2.1f, 2.1f};

    CharacterHandAvatarService();
    ~CharacterHandAvatarService() override;

    // Null when the record has a hand avatar here or the template cannot be made (logged). The
    // policy is not used: the hand's containers always allow all.
    CharacterHandAvatar* CreateHandAvatar(std::shared_ptr<Character> in_char, AttachmentPolicy in_attachmentPolicy,
                                          std::optional<glm::vec3> in_worldPosition = std::nullopt,
                                          std::optional<glm::vec3> in_localScale = std::nullopt);
    CharacterHandAvatar* TryGetAvatar(const Character& in_char) const;
    // False when the record has none here.
    bool DestroyAvatar(const Character& in_char);
    bool DestroyAllAvatars();
    int GetResourceLevel() const { return m_resourceLevel; }

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;
    void ServiceLateUpdate() override;

private:
    void DestroyOne(CharacterHandAvatar& io_avatar);

    std::vector<std::unique_ptr<CharacterHandAvatar>> m_characters;
    int m_resourceLevel = 0;
};

} // namespace game
