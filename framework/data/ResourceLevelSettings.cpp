/*
 * Turns the device's memory and screen size into a level, and that level plus the language into an
 * ordered list of suffixes. The list is derived state: UpdateTags rebuilds it from m_languageTag
 * and m_resourceLevel, so it has to run after either changes. Init and SetLanguage do so
 * themselves, while DetermineResourceLevel leaves it to the caller.
 */
#include "framework/data/ResourceLevelSettings.h"

#include "framework/core/RunInstance.h"
#include "platform/Device.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {
namespace {

using Levels = ExtendedTaggedResources::Levels;

// Limits are inclusive and must ascend: 1024 MB gives MEDIUM, 1025 MB gives HIGH. A value above
// the last limit still counts as HIGH.
Levels FirstLevelHolding(int64_t in_value, const std::array<int64_t, 2>& in_limits) {
    for (std::size_t level = 0; level < in_limits.size(); ++level) {
        if (in_value <= in_limits[level]) return static_cast<Levels>(level);
    }
    return Levels::HIGH;
}

} // namespace

std::string_view ExtendedTaggedResources::TagForLevel(Levels in_level) {
    const auto index = static_cast<std::size_t>(in_level);
    return index < k_taggedResourceLevelTag.size() ? k_taggedResourceLevelTag[index] : std::string_view();
}

ResourceLevelSettings& ResourceLevelSettings::GetInstance() {
    if (ResourceLevelSettings* existing = FindRunInstance<ResourceLevelSettings>()) return *existing;
    ResourceLevelSettings& settings = CreateRunInstance<ResourceLevelSettings>();
    settings.Init();
    return settings;
}

void ResourceLevelSettings::Init() {
    DetermineResourceLevelFromDevice();
    m_languageTag = std::string(ExtendedTaggedResources::k_defaultLanguageTag);
    UpdateTags();
}

void ResourceLevelSettings::DetermineResourceLevelFromDevice() {
    DetermineResourceLevel(platform::Device::GetSystemMemoryMegabytes(), platform::Device::GetScreenPixelCount());
}

void ResourceLevelSettings::DetermineResourceLevel(int64_t in_memoryMegabytes, int64_t in_screenPixels) {
    m_maxLevelForMemory = in_memoryMegabytes == 0
                              ? Levels::HIGH
                              : FirstLevelHolding(in_memoryMegabytes, ExtendedTaggedResources::k_taggedResourceLevelMemory);
    m_maxLevelForResolution = FirstLevelHolding(in_screenPixels, ExtendedTaggedResources::k_taggedResourceLevelResolution);
    // The weaker figure decides: 4096 MB allows HIGH, but 1000000 pixels allow only MEDIUM, so the
    // level is MEDIUM. Unreported memory counts as HIGH and so leaves the choice to the screen.
    m_resourceLevel = std::min(m_maxLevelForMemory, m_maxLevelForResolution);
}

void ResourceLevelSettings::UpdateTags() {
    const std::string_view language = m_languageTag;
    const std::string_view level = ResourceTag();
    const std::string_view english = ExtendedTaggedResources::k_defaultLanguageTag;
    // For French on HIGH: ".French.High", ".High.French", ".French", ".High", ".English.High",
    // ".High.English", then the empty suffix.
    const std::string candidates[] = {
        fmt::format(".{}.{}", language, level), fmt::format(".{}.{}", level, language),
        fmt::format(".{}", language),           fmt::format(".{}", level),
        fmt::format(".{}.{}", english, level),  fmt::format(".{}.{}", level, english),
        std::string(),
    };
    m_tags.clear();
    for (const std::string& candidate : candidates) {
        // In English the fifth and sixth candidates repeat the first two, which leaves five
        // suffixes. Keeping the first occurrence preserves the order of preference.
        if (std::find(m_tags.begin(), m_tags.end(), candidate) == m_tags.end()) m_tags.push_back(candidate);
    }
}

void ResourceLevelSettings::SetLanguage(std::string_view in_languageTag) {
    m_languageTag = std::string(in_languageTag);
    UpdateTags();
}

} // namespace game
