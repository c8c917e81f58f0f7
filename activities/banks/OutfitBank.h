#pragma once
// The catalogue of garments ("Outfits/OutfitBank") and body parts ("Outfits/BodyPartBank"):
// by id (garments first, then body parts, each in file order) and by category, with the
// categories that cannot be worn together. Read-only packaged data; one instance per run,
// created and loaded on first use. Main thread only.

#include "activities/banks/BankItems.h"
#include "activities/banks/ImageSlot.h"

#include "engine/serial/EnumNames.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

enum class OutfitCategory {
    BODY = 0, TOP = 1, DRESS_LONG = 2, TROUSERS = 3, SKIRT = 4, SHORTS = 5, SHOES = 6, BOOTS = 7, SOCKS = 8,
    NECKLACES = 9, EARRINGS = 10, COUNT = 11
};

class OutfitData {
public:
    using Slot = ImageSlot;

    std::string Category;      // an OutfitCategory member name in any case
    std::string IconKey;
    std::string DisableSlots;  // skeleton slots hidden while worn, separated by ","
    std::string ThemeKey;
    BankItems<Slot> Slots;     // clothing slot to its region and image, in file order

    // The parsed Category; COUNT (parsed again next time) when it names no member.
    OutfitCategory GetCategory() const;
    // DisableSlots split at ",", empty entries left out; split once. Valid while the item lives.
    const std::vector<std::string>& GetSlotsToDisable() const;
    static void DescribeFields(engine::FieldList<OutfitData>& out_fields);

private:
    mutable OutfitCategory m_category = OutfitCategory::COUNT;
    mutable std::vector<std::string> m_disableSlots;
    mutable bool m_disableSlotsSplit = false;
};

class OutfitBank {
public:
    static constexpr std::string_view k_outfitBankFilePath = "Outfits/OutfitBank";
    static constexpr std::string_view k_bodyPartBankFilePath = "Outfits/BodyPartBank";

    BankItems<OutfitData> Outfits;
    std::map<OutfitCategory, std::vector<std::string>> OutfitsByCategory;  // unknown categories under COUNT

    // The run's bank, loaded on first use.
    static OutfitBank& GetInstance();
    // Reads both files (a missing or damaged one adds nothing; an id already read keeps its
    // first item, logged) and groups them; true.
    bool Load();
    void CreateOutfitsByCategoryDictionary();
    // The categories whose worn items come off when one of in_category goes on, itself first;
    // none for COUNT.
    static std::span<const OutfitCategory> GetMutuallyExclusiveCategories(OutfitCategory in_category);
};

} // namespace game

ENGINE_ENUM_NAMES(game::OutfitCategory, BODY, TOP, DRESS_LONG, TROUSERS, SKIRT, SHORTS, SHOES, BOOTS, SOCKS, NECKLACES, EARRINGS, COUNT);
