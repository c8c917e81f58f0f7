#pragma once
// The SDK's ad locations over the plug-in facades: which source serves a location ("sessionStart"
// the cross promotion, "moreApps" the promotion stand, every other the interstitials), the
// session-start ad at most once per plug-in session (also across restarts, through the stored
// float "vantixQmpSessionNum"), and the location list from the configuration file. Reports go to
// VantixEventSystem handlers with JSON text. Owned by VantixMgr. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

class VantixLocationManagerService {
public:
    enum class Source { PROMOTION = 0, PROMOTION_STAND = 1, CROSS_PROMOTION = 2, INTERSTITIAL = 3 };
    static constexpr std::string_view k_sessionKey = "vantixQmpSessionNum";

    explicit VantixLocationManagerService(engine::World& io_world);

    // Reads the stored session and the location list and subscribes to the facades' ready
    // events; a second call does nothing more.
    bool Setup();
    // The attributes of the shown location, or 0 when nothing was shown.
    long Show(std::string_view in_location);
    long LocationStatus(std::string_view in_location) const;
    bool IsLocationReady(std::string_view in_location) const { return LocationStatus(in_location) != 0; }
    bool IsViewVisible() const { return m_shown; }
    // The player reached the location; the SDK keeps no count of it here.
    void ReportLocation(std::string_view /*in_location*/) {}
    // Every listed location followed by ",", then "sessionStart,moreApps".
    std::string GetLocations() const;
    const std::vector<std::string>& GetInterstitialLocations() const { return m_interstitialLocations; }

    static Source SourceOf(std::string_view in_location);

private:
    void ReadLocations();
    // -1 for the session of the last session-start ad, else the plug-in session number.
    long SessionGate() const;
    void OnClosed(const std::string& in_location, long in_attributes);

    engine::World& m_world;
    bool m_setup = false;
    std::vector<std::string> m_interstitialLocations;
    long m_lastSessionNumber = 0;
    bool m_shown = false;
};

} // namespace game
