/*
 * Maps a device's language and region codes to a language word through a fixed table. Each entry
 * pairs a code with a function that receives the region, so a language with regional variants
 * needs only its own function. BuildLanguageKey runs LanguageFor and answers the enum member's
 * name, which makes renaming a member change the key.
 */
#include "framework/data/LocalisationLanguages.h"

#include <array>

namespace game {
namespace {

using Language = LocalisationLanguages::SupportedLanguages;

// One function per language with the delegate's signature, so the table can hold plain function
// pointers; the region is ignored.
template <Language L> Language Always(std::string_view) { return L; }
// The comparison is exact: "BR" gives BrPortuguese, while "PT", "br" or an empty region give
// Portuguese.
Language PortugueseFor(std::string_view in_region) { return in_region == "BR" ? Language::BrPortuguese : Language::Portuguese; }

// Only "nn" leads to Norwegian: "nb" and "no" give English.
constexpr std::array<LocalisationLanguages::LanguageEntry, 18> k_table{{
    {"en", Always<Language::English>},
    {"fr", Always<Language::French>},
    {"de", Always<Language::German>},
    {"it", Always<Language::Italian>},
    {"es", Always<Language::Spanish>},
    {"pt", PortugueseFor},
    {"kr", Always<Language::Korean>},
    {"ko", Always<Language::Korean>},
    {"ja", Always<Language::Japanese>},
    {"cn", Always<Language::ChineseSimplified>},
    {"zh", Always<Language::ChineseSimplified>},
    {"ru", Always<Language::Russian>},
    {"hu", Always<Language::Hungarian>},
    {"da", Always<Language::Danish>},
    {"nl", Always<Language::Dutch>},
    {"pl", Always<Language::Polish>},
    {"nn", Always<Language::Norwegian>},
    {"sv", Always<Language::Swedish>},
}};

} // namespace

std::span<const LocalisationLanguages::LanguageEntry> LocalisationLanguages::k_supportedLanguages() { return k_table; }

LocalisationLanguages::SupportedLanguages LocalisationLanguages::LanguageFor(std::string_view in_languageIdentifier,
                                                                            std::string_view in_regionIdentifier) {
    // The code must be the bare language: "fr" with region "CA" gives French, but a joined "fr-CA"
    // matches no entry and ends in English.
    for (const LanguageEntry& entry : k_table) {
        if (entry.m_code == in_languageIdentifier) return entry.m_delegate(in_regionIdentifier);
    }
    return SupportedLanguages::English;
}

std::string_view LocalisationLanguages::BuildLanguageKey(std::string_view in_languageIdentifier,
                                                         std::string_view in_regionIdentifier) {
    return engine::EnumToName(LanguageFor(in_languageIdentifier, in_regionIdentifier));
}

} // namespace game
