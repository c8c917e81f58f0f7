#pragma once
// The device's resource level (from system memory and screen size, decided once per run) and
// the ordered list of variant suffixes that packaged assets are looked up with: language and
// level first, the English fallbacks next, the bare name last. One instance for the run, kept in
// the World's context (GetInstance); main thread only.

#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The game's level table for the framework.
struct ExtendedTaggedResources {
    enum class Levels { MEDIUM = 0, HIGH = 1, COUNT = 2 };
    // The largest system memory (MB) and screen pixel count that still belong to each level.
    static constexpr std::array<int64_t, 2> k_taggedResourceLevelMemory{1024, INT_MAX};
    static constexpr std::array<int64_t, 2> k_taggedResourceLevelResolution{1000500, INT_MAX};
    static constexpr std::array<std::string_view, 2> k_taggedResourceLevelTag{"Med", "High"};
    static constexpr std::string_view k_defaultLanguageTag = "English";

    // "Med" or "High".
    static std::string_view TagForLevel(Levels in_level);
};

class ResourceLevelSettings {
public:
    using Levels = ExtendedTaggedResources::Levels;

    // The running World's settings; the first call detects the level from the device.
    static ResourceLevelSettings& GetInstance();

    // Detects the level, sets the language to English and builds the suffixes.
    void Init();
    void DetermineResourceLevelFromDevice();
    // The same from given figures (0 MB means not reported and counts as HIGH).
    void DetermineResourceLevel(int64_t in_memoryMegabytes, int64_t in_screenPixels);
    void UpdateTags();
    // A SupportedLanguages name ("French"); rebuilds the suffixes at once.
    void SetLanguage(std::string_view in_languageTag);

    Levels ResourceLevel() const { return m_resourceLevel; }
    Levels MaxResourceLevelForMemory() const { return m_maxLevelForMemory; }
    Levels MaxResourceLevelForResolution() const { return m_maxLevelForResolution; }
    std::string_view ResourceTag() const { return ExtendedTaggedResources::TagForLevel(m_resourceLevel); }
    std::string_view MaxResourceTagForMemory() const { return ExtendedTaggedResources::TagForLevel(m_maxLevelForMemory); }
    std::string_view MaxResourceTagForResolution() const {
        return ExtendedTaggedResources::TagForLevel(m_maxLevelForResolution);
    }
    const std::string& LanguageTag() const { return m_languageTag; }
    // The suffixes in the order to try, the empty one last. Valid until the next SetLanguage.
    std::span<const std::string> Tags() const { return m_tags; }

private:
    Levels m_resourceLevel = Levels::MEDIUM;
    Levels m_maxLevelForMemory = Levels::MEDIUM;
    Levels m_maxLevelForResolution = Levels::MEDIUM;
    std::string m_languageTag{ExtendedTaggedResources::k_defaultLanguageTag};
    std::vector<std::string> m_tags;
};

} // namespace game
