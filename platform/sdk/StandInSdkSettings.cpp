/*
 * Builds the settings in layers: the defaults in the struct, then the packaged record, then an
 * optional file named by an environment variable. Load passes each JSON layer to Apply, which
 * hands every known member to Read. Each failure is logged and leaves the values of the layers
 * below in place, so Load always returns a usable set.
 */
#include "platform/sdk/StandInSdkSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

constexpr std::string_view k_where = "StandInSdkSettings::Load";
constexpr std::string_view k_packagedPath = "Vantix/StandInSdkSettings";
constexpr const char* k_overrideVariable = "MAKEOVER_SDK_SETTINGS";

// Changes io_value only if the key exists and its type fits; the check also keeps get from
// throwing on a mismatch. Any JSON number suits a float, so 3 and 3.0 both work, but 1 is refused
// for a bool.
template <class T> void Read(const nlohmann::ordered_json& in_json, const char* in_key, T& io_value,
                             std::string_view in_source) {
    const auto it = in_json.find(in_key);
    if (it == in_json.end()) return;
    const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_number();
    if (!fits) {
        engine::Log::Warning(k_where, "{}: '{}' has the wrong type; keeping {}", in_source, in_key, io_value);
        return;
    }
    io_value = it->template get<T>();
}

} // namespace

void StandInSdkSettings::Apply(const nlohmann::ordered_json& in_json, std::string_view in_source) {
    if (!in_json.is_object()) {
        engine::Log::Warning(k_where, "{} is not a JSON object; keeping the settings", in_source);
        return;
    }
    // Unknown members are ignored without a log line, so a misspelt key has no effect.
    Read(in_json, "adsEnabled", m_adsEnabled, in_source);
    Read(in_json, "interstitialSeconds", m_interstitialSeconds, in_source);
    Read(in_json, "rewardedSeconds", m_rewardedSeconds, in_source);
    Read(in_json, "grantReward", m_grantReward, in_source);
    Read(in_json, "bannerHeight", m_bannerHeight, in_source);
    Read(in_json, "refuseShow", m_refuseShow, in_source);
    Read(in_json, "neverReady", m_neverReady, in_source);
    Read(in_json, "noConsent", m_noConsent, in_source);
}

StandInSdkSettings StandInSdkSettings::Load(engine::Resources& io_resources) {
    StandInSdkSettings settings;
    if (const auto packaged = io_resources.Load<engine::JsonAsset>(k_packagedPath)) {
        settings.Apply(packaged->m_json, k_packagedPath);
    } else {
        engine::Log::Warning(k_where, "no packaged '{}'; using the built-in settings", k_packagedPath);
    }
    const char* overridePath = std::getenv(k_overrideVariable);
    // A variable that is set but empty counts as not set, and no file is read.
    if (overridePath == nullptr || *overridePath == '\0') return settings;
    const std::optional<std::string> text = engine::Files::ReadText(overridePath);
    if (!text) {
        engine::Log::Warning(k_where, "cannot read {} '{}'; keeping the packaged settings", k_overrideVariable,
                             overridePath);
        return settings;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which has to be checked
    // before use.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Warning(k_where, "'{}' is not valid JSON; keeping the packaged settings", overridePath);
        return settings;
    }
    // Laid over the packaged values member by member: if the package sets interstitialSeconds to 5
    // and this file holds only refuseShow, the 5 stays.
    settings.Apply(json, overridePath);
    return settings;
}

} // namespace platform
