#pragma once
// What the avatar needs of its clothing layer. The layer reads the outfit bank, which lives
// above this module, so the module that holds the bank fills the World's AvatarBodyFactory at
// start-up; without it an avatar shows its rig as packaged and has no body (logged).

#include "character/model/CharacterRecords.h"

#include "engine/serial/EnumNames.h"

#include <functional>
#include <memory>
#include <string>

namespace engine { class SkeletonAnimation; }

namespace game {

class CharacterTextureSet;

class IAvatarBody {
public:
    enum class ClothingMode { NORMAL = 0, ROBED = 1 };

    virtual ~IAvatarBody() = default;
    // Wears the record's clothing (or the robe); uploads the pages.
    virtual bool ApplyData(const CharacterBodyData* in_data) = 0;
    // Every worn outfit once, in wearing order.
    virtual CharacterBodyData CreateData() const = 0;
    // The atlas pages become display-only.
    virtual void ConvertToDisplayOnly() = 0;
};

// Builds the bare body in_bodyOutfitId (the character's asset name) on the avatar's skeleton
// and pages; null when it cannot.
struct AvatarBodyFactory {
    std::function<std::unique_ptr<IAvatarBody>(const std::string& in_bodyOutfitId, engine::SkeletonAnimation& in_skeleton,
                                               CharacterTextureSet& in_textureSet, bool in_displayOnly,
                                               IAvatarBody::ClothingMode in_clothingMode)>
        m_create;
};

// Whether a character part may carry accessories as well as stickers.
enum class AttachmentPolicy : int32_t { ALLOW_ALL = 0, DISALLOW_ACCESSORIES = 1 };

} // namespace game

ENGINE_ENUM_NAMES(game::IAvatarBody::ClothingMode, NORMAL, ROBED);
ENGINE_ENUM_NAMES(game::AttachmentPolicy, ALLOW_ALL, DISALLOW_ACCESSORIES);
