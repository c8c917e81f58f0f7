/*
 * Turns the process's locale variables into a language and region pair: the first one set to
 * non-empty text is parsed and its result returned.
 */
#include "platform/Locale.h"

#include <cstdlib>

namespace platform {

LocaleCodes Locale::GetDeviceLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when it parses to nothing: LC_ALL=C gives
        // empty codes although LANG may say "pt_BR".
        if (value != nullptr && *value != '\0') return Parse(value);
    }
    return {};
}

LocaleCodes Locale::Parse(std::string_view in_locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = in_locale.substr(0, in_locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    const std::size_t separator = name.find_first_of("_-");
    LocaleCodes codes;
    codes.m_language = std::string(name.substr(0, separator));
    // A name without a separator, such as "en", leaves the region empty.
    if (separator != std::string_view::npos) codes.m_region = std::string(name.substr(separator + 1));
    return codes;
}

} // namespace platform
