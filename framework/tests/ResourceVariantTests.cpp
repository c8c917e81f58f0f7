// Resource levels, variant suffixes, the language table and text formatting.

#include "framework/data/LocalisationLanguages.h"
#include "framework/data/ResourceLevelSettings.h"
#include "framework/data/TextFormat.h"

#include <gtest/gtest.h>

namespace game::tests {
namespace {

using Levels = ExtendedTaggedResources::Levels;

TEST(ResourceLevelTests, LevelIsTheLowerOfMemoryAndResolution) {
    struct Case { int64_t m_memory; int64_t m_pixels; Levels m_memoryLevel; Levels m_resolutionLevel; Levels m_level; };
    // 1024 is the last memory value at MEDIUM and 1000500 the last pixel count; one more gives
    // HIGH in both. A memory of 0 does not lower the level. With 4096 and 1000000 the two sides
    // give HIGH and MEDIUM, so the result is MEDIUM.
    const Case k_cases[] = {
        {1024, 2073600, Levels::MEDIUM, Levels::HIGH, Levels::MEDIUM},
        {1025, 2073600, Levels::HIGH, Levels::HIGH, Levels::HIGH},
        {0, 2073600, Levels::HIGH, Levels::HIGH, Levels::HIGH},
        {4096, 1000 * 1000, Levels::HIGH, Levels::MEDIUM, Levels::MEDIUM},
        {4096, 1000500, Levels::HIGH, Levels::MEDIUM, Levels::MEDIUM},
        {4096, 1000501, Levels::HIGH, Levels::HIGH, Levels::HIGH},
    };
    for (const Case& c : k_cases) {
        // Fresh settings for each case, so no level carries over from the row before.
        ResourceLevelSettings settings;
        settings.DetermineResourceLevel(c.m_memory, c.m_pixels);
        EXPECT_EQ(settings.MaxResourceLevelForMemory(), c.m_memoryLevel) << c.m_memory;
        EXPECT_EQ(settings.MaxResourceLevelForResolution(), c.m_resolutionLevel) << c.m_pixels;
        EXPECT_EQ(settings.ResourceLevel(), c.m_level) << c.m_memory << " " << c.m_pixels;
    }
    EXPECT_EQ(ExtendedTaggedResources::TagForLevel(Levels::MEDIUM), "Med");
    EXPECT_EQ(ExtendedTaggedResources::TagForLevel(Levels::HIGH), "High");
}

TEST(ResourceLevelTests, SuffixesInOrderWithTheBareNameLast) {
    ResourceLevelSettings settings;
    // Both values lie under the limits, so the level is MEDIUM and Med appears in the suffixes.
    settings.DetermineResourceLevel(512, 800 * 600);
    settings.SetLanguage("English");
    EXPECT_EQ(std::vector<std::string>(settings.Tags().begin(), settings.Tags().end()),
              (std::vector<std::string>{".English.Med", ".Med.English", ".English", ".Med", ""}));
    // Changing the language rebuilds the list at the level already set. English follows as the
    // fallback, but in its two combined forms; plain .English is not in this list.
    settings.SetLanguage("Japanese");
    EXPECT_EQ(std::vector<std::string>(settings.Tags().begin(), settings.Tags().end()),
              (std::vector<std::string>{".Japanese.Med", ".Med.Japanese", ".Japanese", ".Med", ".English.Med",
                                        ".Med.English", ""}));
    EXPECT_EQ(settings.LanguageTag(), "Japanese");
}

TEST(LocalisationLanguageTests, DeviceCodesToLanguageWords) {
    struct Case { const char* m_language; const char* m_region; const char* m_word; };
    // Matching is case-sensitive: FR falls back to English, and pt becomes BrPortuguese for BR but
    // not for br. kr and ko lead to the same word, as do cn and zh. nn is known, while nb and no
    // fall back to English.
    const Case k_cases[] = {
        {"en", "GB", "English"},   {"fr", "", "French"},         {"de", "AT", "German"},
        {"it", "", "Italian"},     {"es", "MX", "Spanish"},      {"pt", "BR", "BrPortuguese"},
        {"pt", "PT", "Portuguese"}, {"pt", "br", "Portuguese"},  {"kr", "", "Korean"},
        {"ko", "KR", "Korean"},    {"ja", "", "Japanese"},       {"cn", "", "ChineseSimplified"},
        {"zh", "TW", "ChineseSimplified"}, {"ru", "", "Russian"}, {"hu", "", "Hungarian"},
        {"da", "", "Danish"},      {"nl", "BE", "Dutch"},        {"pl", "", "Polish"},
        {"nn", "NO", "Norwegian"}, {"nb", "NO", "English"},      {"no", "", "English"},
        {"sv", "SE", "Swedish"},   {"", "", "English"},          {"FR", "", "English"},
    };
    for (const Case& c : k_cases) {
        EXPECT_EQ(LocalisationLanguages::BuildLanguageKey(c.m_language, c.m_region), c.m_word)
            << c.m_language << "_" << c.m_region;
    }
    // The rows above use eighteen codes that are recognised, kr and ko counted apart, so a new
    // entry changes this number and needs a row.
    EXPECT_EQ(LocalisationLanguages::k_supportedLanguages().size(), 18u);
}

TEST(TextFormatTests, PlaceholdersAndBraces) {
    const std::vector<std::string> params = {"Ana", "12"};
    struct Case { const char* m_format; const char* m_text; };
    // An index without a parameter stays as written, and so do {x} and a lone brace. Doubled
    // braces become single ones. What follows the index is ignored: {1,4} gives 12 without
    // padding.
    const Case k_cases[] = {
        {"{0} has {1} coins", "Ana has 12 coins"},
        {"{1}{0}{1}", "12Ana12"},
        {"{0} and {2}", "Ana and {2}"},
        {"{{0}} {0:N0} {1,4}", "{0} Ana 12"},
        {"{x} {", "{x} {"},
        {"", ""},
    };
    // Reused for every case, so Format has to replace the old content, not append to it.
    std::string text;
    for (const Case& c : k_cases) {
        TextFormat::Format(c.m_format, params, text);
        EXPECT_EQ(text, c.m_text) << c.m_format;
    }
    TextFormat::Format("{0}", {}, text);
    EXPECT_EQ(text, "{0}");
}

} // namespace
} // namespace game::tests
