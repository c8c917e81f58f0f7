/*
 * Maps the plug-in's consent text to an enum, read anew on each call so a changed consent shows at
 * once, and opens the privacy page through the game's own policy screen.
 */
#include "publisher/sdk/VantixConsent.h"

#include "publisher/PolicyScreen.h"
#include "publisher/sdk/QMPlugins.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

VantixConsent::ConsentType VantixConsent::GetConsent() const {
    std::string text(QMPlugins::Of(m_world).GetConsentText());
    // Makes the match case-blind: "NPA" becomes "npa" and yields NPA. The unsigned char parameter
    // matters because tolower is undefined for negative values. Empty or unlisted text ends as
    // UNKNOWN.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "pa") return ConsentType::PA;
    if (text == "npa") return ConsentType::NPA;
    if (text == "ua") return ConsentType::UA;
    if (text == "ne") return ConsentType::NE;
    return ConsentType::UNKNOWN;
}

bool VantixConsent::ShouldShowPrivacyPolicyOption() const {
    const ConsentType consent = GetConsent();
    return consent == ConsentType::NPA || consent == ConsentType::PA;
}

bool VantixConsent::ShowPrivacySettings() { return OpenPolicyScreen(PolicyPage::PRIVACY_SETTINGS); }

} // namespace game
