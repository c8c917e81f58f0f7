/*
 * Chooses a language from the device locale and serves text and fonts for it. The constructor only
 * settles the language key; loading waits for OnCompleteInitialisation, when the resource service
 * is fetched from the director. ChangeLanguage repeats both steps and replaces the two resources
 * that the lookups read.
 */
#include "framework/data/LocalisationService.h"

#include "framework/core/Director.h"
#include "framework/data/LocalisationLanguages.h"
#include "framework/data/LocalisedFontResource.h"
#include "framework/data/LocalisedTextResource.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/TaggedResourceLoadService.h"

#include "platform/Locale.h"

namespace game {
namespace {
// A lasting string, because GetLocalisedText answers a reference and needs something to refer to
// when a key is not found.
const std::string k_missing(LocalisationService::k_missingText);
}

LocalisationService::LocalisationService()
    : m_localisedTextResource(std::make_shared<LocalisedTextResource>()),
      m_localisedFontResource(std::make_shared<LocalisedFontResource>()) {
    const platform::LocaleCodes locale = platform::Locale::GetDeviceLocale();
    SetLanguage(locale.m_language, locale.m_region);
}

LocalisationService::~LocalisationService() = default;

void LocalisationService::SetLanguage(std::string_view in_languageCode, std::string_view in_regionCode) {
    m_currentLanguageKey = std::string(LocalisationLanguages::BuildLanguageKey(in_languageCode, in_regionCode));
}

void LocalisationService::OnCompleteInitialisation() {
    // Without a director there is no resource service, and LoadResource then leaves the
    // constructor's resources in place.
    m_resourceService = m_ownerDirector != nullptr ? m_ownerDirector->GetService<TaggedResourceLoadService>() : nullptr;
    LoadResource();
}

void LocalisationService::LoadResource() {
    // Set before loading, since the paths below are the same for every language and the choice is
    // not passed with them.
    ResourceLevelSettings::GetInstance().SetLanguage(m_currentLanguageKey);
    if (m_resourceService == nullptr) return;
    // With unchanged paths, a cached entry could otherwise bring back the former language.
    m_resourceService->ClearLocalisedTextCache();
    m_resourceService->ClearLocalisedFontCache();

    // One table: a key it lacks shows "MISSING_TEXT", never another language's text.
    m_localisedTextResource = m_resourceService->LoadLocalisedText(k_masterTextPath);
    m_localisedFontResource = m_resourceService->LoadLocalisedFont(k_fontSetPath);
}

void LocalisationService::ChangeLanguage(std::string_view in_languageCode, std::string_view in_regionCode) {
    SetLanguage(in_languageCode, in_regionCode);
    LoadResource();
}

const std::string& LocalisationService::GetLocalisedText(std::string_view in_key) {
    if (m_localisedTextResource == nullptr) return k_missing;
    // Keys match whatever their ASCII case, as "menu_Play1" is looked up as "MENU_PLAY1"; the
    // table's own keys must therefore be upper case. The member buffer is reused to spare an
    // allocation per lookup.
    m_keyScratch.assign(in_key);
    for (char& c : m_keyScratch) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::string* text = m_localisedTextResource->Find(m_keyScratch);
    return text != nullptr ? *text : k_missing;
}

const LocalisedFont* LocalisationService::GetLocalisedFont(std::string_view in_key) {
    // Null means that there is no font resource at all; for any key the resource itself answers a
    // font by reference.
    return m_localisedFontResource != nullptr ? &m_localisedFontResource->GetFont(in_key) : nullptr;
}

} // namespace game
