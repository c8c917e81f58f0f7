#pragma once
// How the local stand-in SDK behaves: the packaged record "Vantix/StandInSdkSettings", then the
// JSON file named by the environment variable MAKEOVER_SDK_SETTINGS over it (members it names
// replace the packaged ones). A file that is missing or does not parse keeps what was there.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {
class Resources;
}

namespace platform {

struct StandInSdkSettings {
    bool m_adsEnabled = true;          // "adsEnabled": off, nothing ever loads
    float m_interstitialSeconds = 3;   // "interstitialSeconds": how long a break card stays
    float m_rewardedSeconds = 3;       // "rewardedSeconds": how long a rewarded card runs
    bool m_grantReward = true;         // "grantReward": a finished rewarded card grants
    float m_bannerHeight = 0;          // "bannerHeight": pixels; 0 hides the banner
    bool m_refuseShow = false;         // "refuseShow": every show answers false
    bool m_neverReady = false;         // "neverReady": no ad ever reports ready
    bool m_noConsent = false;          // "noConsent": the consent process never reports done

    // Members of in_json that name a field replace it; in_source names the text in log lines.
    void Apply(const nlohmann::ordered_json& in_json, std::string_view in_source);
    static StandInSdkSettings Load(engine::Resources& io_resources);
};

} // namespace platform
