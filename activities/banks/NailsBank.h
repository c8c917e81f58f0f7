#pragma once
// The nail tips and shapes ("Nails/NailsBank") by id in file order and by category. The first
// shape and the first tip of the file are a new hand's defaults. Read-only packaged data; one
// instance per run, created and loaded on first use. Main thread only.

#include "activities/banks/BankItems.h"

#include "engine/serial/EnumNames.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

enum class NailsCategory { NAIL_TIPS = 0, NAIL_SHAPE = 1, COUNT = 2 };

class NailsData {
public:
    std::string Image;     // texture base name under "CharacterTextures/nails/tips/" or ".../shape/"
    std::string Category;  // a NailsCategory member name in any case
    std::string IconKey;
    std::string PairedKey;

    // The parsed Category; COUNT (parsed again next time) when it names no member.
    NailsCategory GetCategory() const;
    static void DescribeFields(engine::FieldList<NailsData>& out_fields);

private:
    mutable NailsCategory m_category = NailsCategory::COUNT;
};

class NailsBank {
public:
    static constexpr std::string_view k_bankFilePath = "Nails/NailsBank";

    BankItems<NailsData> Nails;
    std::map<NailsCategory, std::vector<std::string>> NailsByCategory;  // unknown categories under COUNT

    // The run's bank, loaded on first use.
    static NailsBank& GetInstance();
    // Reads the bank file (an empty bank when it is missing or damaged) and groups it.
    void Load();
    void CreateNailsByCategoryDictionary();
};

} // namespace game

ENGINE_ENUM_NAMES(game::NailsCategory, NAIL_TIPS, NAIL_SHAPE, COUNT);
