#pragma once
// Text keys to the player's language: picks the language once from the device locale, tells
// ResourceLevelSettings so that every language variant follows it, and loads the master text
// ("Text/MasterText") and the font set ("Fonts/FontSet") through TaggedResourceLoadService.
// Keys are upper-cased; a key the language's table lacks (or no master text) gives
// "MISSING_TEXT". A global service, registered ninth by the global director; lives for the
// whole run. Main thread only.

#include "framework/core/Service.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

struct LocalisedFont;
struct LocalisedFontResource;
struct LocalisedTextResource;
class TaggedResourceLoadService;

class LocalisationService final : public Service {
public:
    static constexpr std::string_view k_missingText = "MISSING_TEXT";
    static constexpr std::string_view k_masterTextPath = "Text/MasterText";
    static constexpr std::string_view k_fontSetPath = "Fonts/FontSet";

    // The language of the device locale.
    LocalisationService();
    ~LocalisationService() override;

    // Sets the language word from device codes ("pt", "BR" -> "BrPortuguese").
    void SetLanguage(std::string_view in_languageCode, std::string_view in_regionCode);
    // Tells the suffix list the language, clears the text and font caches, loads both again.
    void LoadResource();
    void ChangeLanguage(std::string_view in_languageCode, std::string_view in_regionCode);

    // The text of the key (upper-cased), or "MISSING_TEXT". Valid until the texts are loaded again.
    const std::string& GetLocalisedText(std::string_view in_key);
    // The font of a font type (the set's default for an empty or unknown one); null without a
    // font set. Valid until the fonts are loaded again.
    const LocalisedFont* GetLocalisedFont(std::string_view in_key);
    const std::string& GetLanguageKey() const { return m_currentLanguageKey; }

protected:
    void OnCompleteInitialisation() override;

private:
    std::string m_currentLanguageKey;
    std::shared_ptr<LocalisedTextResource> m_localisedTextResource;
    std::shared_ptr<LocalisedFontResource> m_localisedFontResource;
    TaggedResourceLoadService* m_resourceService = nullptr;  // a sibling global service
    std::string m_keyScratch;                                // upper-cased key, reused
};

} // namespace game
