#pragma once
// The device locale: language and region codes ("pt", "BR"), as the phone's locale query gives
// them. On Linux from the first non-empty of LC_ALL, LC_MESSAGES and LANG. Any thread.

#include <string>
#include <string_view>

namespace platform {

struct LocaleCodes {
    std::string m_language;  // two letters, lower case as given ("en"); empty when unknown
    std::string m_region;    // as given ("GB"); empty when unknown
};

class Locale {
public:
    static LocaleCodes GetDeviceLocale();
    // "pt_BR.UTF-8@euro" -> {"pt", "BR"}; "C", "POSIX" and empty text -> {"", ""}.
    static LocaleCodes Parse(std::string_view in_locale);
};

} // namespace platform
