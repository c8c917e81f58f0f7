#pragma once
// The catalogue of make-up items ("MakeUp/MakeUpBank"): eye shadows, eyeliners, eyelashes,
// contact lenses and lipstick patterns with their icons, the textures they paint or swap in and
// their partners, by id in file order and by category. Read-only packaged data; one instance
// per run, created and loaded on first use. Main thread only.

#include "activities/banks/BankItems.h"
#include "activities/banks/ImageSlot.h"

#include "engine/serial/EnumNames.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

// BASE: a customer's own lashes and base eyeliner, which the erasers bring back and no menu lists.
enum class MakeUpCategory { EYELASHES = 0, CONTACTS = 1, EYESHADOW = 2, EYELINER = 3, EYEBROWS = 4, LIPSTICK = 5, BASE = 6, COUNT = 7 };

class MakeUpData {
public:
    using Slot = ImageSlot;

    std::string Category;   // a MakeUpCategory member name in any case
    std::string IconKey;
    std::string PairedKey;  // eye shadow: gradient name; eyeliner: the base eyeliner's id
    std::string ThemeKey;   // empty, or the seasonal theme that lists it first
    BankItems<Slot> Slots;  // slot name to content, in file order

    // The parsed Category; COUNT (parsed again next time) when it names no member.
    MakeUpCategory GetCategory() const;
    static void DescribeFields(engine::FieldList<MakeUpData>& out_fields);

private:
    mutable MakeUpCategory m_category = MakeUpCategory::COUNT;
};

class MakeUpBank {
public:
    static constexpr std::string_view k_bankFilePath = "MakeUp/MakeUpBank";

    BankItems<MakeUpData> MakeUp;
    std::map<MakeUpCategory, std::vector<std::string>> MakeUpByCategory;  // unknown categories under COUNT

    // The run's bank, loaded on first use.
    static MakeUpBank& GetInstance();
    // Reads the bank file (an empty bank when it is missing or damaged) and groups it.
    void Load();
    void CreateOutfitsByCategoryDictionary();
};

} // namespace game

ENGINE_ENUM_NAMES(game::MakeUpCategory, EYELASHES, CONTACTS, EYESHADOW, EYELINER, EYEBROWS, LIPSTICK, BASE, COUNT);
