#pragma once
// What the character's layers need of the item banks, which live above this module: the slots
// of a texture-swap make-up item, the nail shapes and tips, and the stickers that exist. The
// module that holds the banks fills these entries of the World's context at start-up; an empty
// item or nail entry finds nothing, an empty sticker entry refuses no sticker.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One slot of a texture-swap make-up item: its key, the skeleton slot it paints, the image.
struct MakeUpSwapSlot {
    std::string m_key;
    std::string m_attachment;
    std::string m_image;
};

struct MakeUpItemLookup {
    // The item's slots in file order; none for an id the bank lacks.
    std::function<std::optional<std::vector<MakeUpSwapSlot>>(std::string_view in_id)> m_findSwapItem;
};

struct NailItemLookup {
    // The image name of a nail-bank item of that category (shapes or tips); none when the bank lacks it.
    std::function<std::optional<std::string>(std::string_view in_id, bool in_shape)> m_findImage;
    // The first item id of that category in file order; empty when there is none.
    std::function<std::string(bool in_shape)> m_firstItem;
};

struct StickerLookup {
    // Whether a sticker image of that atlas is still in the game.
    std::function<bool(std::string_view in_atlas, std::string_view in_image)> m_exists;
};

} // namespace game
