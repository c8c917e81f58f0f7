/*
 * Checks how locale names split into language and region, and which environment variable supplies
 * the device locale. The second test changes the variables step by step, so its checks depend on
 * their order.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LocaleTests, ParsesLocaleNames) {
    struct Case { const char* m_text; const char* m_language; const char* m_region; };
    // Encoding and modifier suffixes are cut off; "C", "POSIX" and empty text give no codes.
    const Case k_cases[] = {{"pt_BR.UTF-8", "pt", "BR"}, {"de_DE@euro", "de", "DE"}, {"ja", "ja", ""},
                            {"C.UTF-8", "", ""},         {"POSIX", "", ""},           {"", "", ""}};
    for (const Case& c : k_cases) {
        const platform::LocaleCodes codes = platform::Locale::Parse(c.m_text);
        EXPECT_EQ(codes.m_language, c.m_language) << c.m_text;
        EXPECT_EQ(codes.m_region, c.m_region) << c.m_text;
    }
}

TEST(LocaleTests, FirstNonEmptyVariableWins) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // LC_ALL is set but empty, so it is passed over.
    EXPECT_EQ(platform::Locale::GetDeviceLocale().m_language, "fr");
    ::setenv("LC_ALL", "nn_NO", 1);
    EXPECT_EQ(platform::Locale::GetDeviceLocale().m_region, "NO");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(platform::Locale::GetDeviceLocale().m_language, "en");
}

} // namespace
