#pragma once
// The languages the game is translated into and how a device's language and region codes map
// onto them. The member names are the language words used as asset suffixes ("Text/MasterText.French").

#include "engine/serial/EnumNames.h"

#include <span>
#include <string_view>

namespace game {

class LocalisationLanguages {
public:
    enum class SupportedLanguages {
        English = 0,
        UnitedKingdom = 1,  // never chosen
        Australian = 2,     // never chosen
        UnitedStates = 3,   // never chosen
        French = 4,
        German = 5,
        Italian = 6,
        Spanish = 7,
        LatAmSpanish = 8,   // never chosen
        BrPortuguese = 9,
        Korean = 10,
        Japanese = 11,
        ChineseSimplified = 12,
        Russian = 13,
        Hungarian = 14,
        Danish = 15,
        Dutch = 16,
        Polish = 17,
        Norwegian = 18,
        Swedish = 19,
        Portuguese = 20,
    };

    // From the region code to the language word.
    using LanguageDelegate = SupportedLanguages (*)(std::string_view in_region);
    struct LanguageEntry {
        std::string_view m_code;
        LanguageDelegate m_delegate;
    };
    // Device language codes, compared exactly; any other code gives English.
    static std::span<const LanguageEntry> k_supportedLanguages();

    // The language word ("BrPortuguese") of a device language and region ("pt", "BR").
    static std::string_view BuildLanguageKey(std::string_view in_languageIdentifier, std::string_view in_regionIdentifier);
    static SupportedLanguages LanguageFor(std::string_view in_languageIdentifier, std::string_view in_regionIdentifier);
};

} // namespace game

ENGINE_ENUM_NAMES(game::LocalisationLanguages::SupportedLanguages, English, UnitedKingdom, Australian, UnitedStates,
                  French, German, Italian, Spanish, LatAmSpanish, BrPortuguese, Korean, Japanese, ChineseSimplified,
                  Russian, Hungarian, Danish, Dutch, Polish, Norwegian, Swedish, Portuguese);
