#pragma once
// The face stickers ("MakeUp/MakeUpStickerBank"), in menu order: read afresh each time the
// make-up menus are built, never cached. Static; main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

// One sticker of a menu list (face stickers, nail stickers and nail accessories alike).
struct StickerMetaData {
    std::string Id;        // lock name, sprite key in the list's atlas, placed sticker's image
    std::string ThemeKey;  // empty, or the seasonal theme that lists it first
    static void DescribeFields(engine::FieldList<StickerMetaData>& out_fields);
};

class MakeUpStickerBank {
public:
    static constexpr std::string_view k_bankFilePath = "MakeUp/MakeUpStickerBank";
    // The list in file order; empty (logged) when the file is missing or damaged.
    static std::vector<StickerMetaData> Read();
};

} // namespace game
