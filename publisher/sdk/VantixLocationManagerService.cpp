/*
 * Maps location names to plug-in ad sources and translates the plug-ins' ready, show and close
 * signals into named events with JSON payloads. Setup restores the last session-start session and
 * the configured names, then subscribes to readiness. Show picks the source, asks the plug-in to
 * display it and, on success, pauses the music and reports the show; the closing callback later
 * ends in OnClosed. SessionGate links the two paths: both the ready listener and Show consult it,
 * and a successful session-start show moves it on.
 */
#include "publisher/sdk/VantixLocationManagerService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "publisher/sdk/QMPlugins.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixJson.h"
#include "publisher/sdk/VantixUtils.h"

namespace game {

namespace {
constexpr std::string_view k_sessionStart = "sessionStart";
constexpr std::string_view k_moreApps = "moreApps";
} // namespace

VantixLocationManagerService::VantixLocationManagerService(engine::World& io_world) : m_world(io_world) {}

// Any name other than the two fixed ones counts as an interstitial, even one absent from the
// configuration. PROMOTION is not returned here; the switches below treat it like INTERSTITIAL.
VantixLocationManagerService::Source VantixLocationManagerService::SourceOf(std::string_view in_location) {
    if (in_location == k_sessionStart) return Source::CROSS_PROMOTION;
    if (in_location == k_moreApps) return Source::PROMOTION_STAND;
    return Source::INTERSTITIAL;
}

bool VantixLocationManagerService::Setup() {
    if (m_setup) return true;
    // Set before the work so that a repeated call can neither add the listeners twice nor append
    // the location names again.
    m_setup = true;
    // The preference is stored as a float, which holds whole numbers exactly up to 16,777,216.
    // With nothing stored the value is 0, so session 1 passes the gate.
    m_lastSessionNumber = static_cast<long>(m_world.GetPreferences().GetFloat(k_sessionKey, 0.0f));
    // Runs before the subscriptions so that the interstitial listener below finds the list already
    // filled.
    ReadLocations();
    QMPlugins& plugins = QMPlugins::Of(m_world);
    // The listeners capture this and are not removed here, so the service has to outlive their
    // use.
    plugins.m_crossPromotionReadyEvent.AddListener([this](bool in_ready) {
        VantixEventSystem& events = VantixEventSystem::Instance(m_world);
        if (!in_ready) {
            events.Call("OnLocationFailed", VantixJson::LocationFailedMessage(k_sessionStart, "QMP Cross Promotion failed to load."));
        } else if (SessionGate() != -1) {
            events.Call("OnLocationLoaded", VantixJson::LocationMessage(k_sessionStart, LOCATION_MGR_ATTR_PLAYING_MUSIC));
        } else {
            engine::Log::Warning("VantixLocationManagerService::Setup", "cross promotion loaded in the same session");
            events.Call("OnLocationFailed", VantixJson::LocationFailedMessage(
                                                k_sessionStart, "QMP Cross Promotion loaded but block because its the same session."));
        }
    });
    plugins.m_promotionReadyEvent.AddListener([this](bool in_ready) {
        VantixEventSystem& events = VantixEventSystem::Instance(m_world);
        if (in_ready) {
            events.Call("OnLocationLoaded", VantixJson::LocationMessage(k_moreApps, LOCATION_MGR_ATTR_SOURCE_EXIST));
        } else {
            events.Call("OnLocationFailed", VantixJson::LocationFailedMessage(k_moreApps, "QMP Promotion failed to load."));
        }
    });
    plugins.m_interstitialReadyEvent.AddListener([this](bool in_ready) {
        VantixEventSystem& events = VantixEventSystem::Instance(m_world);
        // There is one interstitial readiness for all the configured locations, so one change is
        // repeated for each name: two names give two events, and an empty list gives none.
        for (const std::string& location : m_interstitialLocations) {
            if (in_ready) {
                events.Call("OnLocationLoaded", VantixJson::LocationMessage(location, LOCATION_MGR_ATTR_PLAYING_MUSIC));
            } else {
                events.Call("OnLocationFailed", VantixJson::LocationFailedMessage(location, "QMP Interstitial failed to load."));
            }
        }
    });
    return true;
}

void VantixLocationManagerService::ReadLocations() {
    const std::optional<std::string> text = VantixUtils::ReadStreamingAssetsFile(m_world, VantixUtils::k_configFile);
    if (!text) return;
    const nlohmann::ordered_json config = VantixJson::Parse(*text, "VantixLocationManagerService::ReadLocations");
    const auto manager = config.find("locationMgr");
    // A missing or mistyped level leaves the list empty without stopping Setup; interstitials can
    // still be shown by name.
    if (manager == config.end() || !manager->is_object()) return;
    const auto locations = manager->find("locations");
    if (locations == manager->end() || !locations->is_object()) return;
    for (const auto& [name, value] : locations->items()) {
        // Only the keys matter; their values are ignored. The two fixed names are left out because
        // they have their own sources and GetLocations appends them itself.
        if (name != k_sessionStart && name != k_moreApps) m_interstitialLocations.push_back(name);
    }
}

long VantixLocationManagerService::SessionGate() const {
    const long session = QMPlugins::Of(m_world).GetSessionNumber();
    // With 7 remembered, session 7 gives -1 and session 8 gives 8.
    return session == m_lastSessionNumber ? -1 : session;
}

long VantixLocationManagerService::LocationStatus(std::string_view in_location) const {
    const QMPlugins& plugins = QMPlugins::Of(m_world);
    switch (SourceOf(in_location)) {
    case Source::PROMOTION_STAND: return plugins.IsPromotionReady() ? 1 : 0;
    case Source::CROSS_PROMOTION: return plugins.IsCrossPromotionReady() ? 2 : 0;
    case Source::INTERSTITIAL:
    case Source::PROMOTION: return plugins.IsInterstitialReady() ? 2 : 0;
    }
    return 0;
}

long VantixLocationManagerService::Show(std::string_view in_location) {
    // Read once, before the show, so the number that passed the check is the same one stored
    // afterwards.
    const long gate = SessionGate();
    if (in_location == k_sessionStart && gate == -1) {
        engine::Log::Info("VantixLocationManagerService::Show",
                          "VantixLocationManagerService:: Show called for sessionStart but session hasnt pass. Blocking show.");
        return 0;
    }
    QMPlugins& plugins = QMPlugins::Of(m_world);
    // The closing callback can run after this call returns, when the caller's view may no longer
    // be valid, so it captures its own copy of the name.
    const std::string location(in_location);
    const Source source = SourceOf(in_location);
    const long attributes = source == Source::PROMOTION_STAND ? LOCATION_MGR_ATTR_SOURCE_EXIST : LOCATION_MGR_ATTR_PLAYING_MUSIC;
    const auto onClosed = [this, location, attributes] { OnClosed(location, attributes); };
    bool shown = false;
    switch (source) {
    case Source::PROMOTION_STAND: shown = plugins.ShowPromotionStand(in_location, onClosed); break;
    case Source::CROSS_PROMOTION:
        shown = plugins.ShowCrossPromotion(in_location, onClosed);
        // The session is used up only by a show that succeeded; a refused one leaves the gate open
        // for another try. The gate cannot be -1 here, because only sessionStart maps to this
        // source and the check above has already returned for it.
        if (shown) {
            m_lastSessionNumber = gate;
            m_world.GetPreferences().SetFloat(k_sessionKey, static_cast<float>(gate));
        }
        break;
    case Source::INTERSTITIAL:
    case Source::PROMOTION: shown = plugins.ShowInterstitial(in_location, onClosed); break;
    }
    // A refused show leaves no trace: no music pause, no visible flag and no event.
    if (!shown) return 0;
    VantixEventSystem& events = VantixEventSystem::Instance(m_world);
    events.PauseGameMusicEventNotification(attributes, true, VantixEventSystem::MUSIC_PAUSE_CALLER_LOC_MGR);
    // Set before the event so that an OnShown handler asking IsViewVisible gets true; OnClosed
    // clears it before its own event for the same reason.
    m_shown = true;
    events.Call("OnShown", VantixJson::LocationMessage(location, attributes));
    return attributes;
}

void VantixLocationManagerService::OnClosed(const std::string& in_location, long in_attributes) {
    m_shown = false;
    VantixEventSystem::Instance(m_world).Call("OnClosed", VantixJson::LocationMessage(in_location, in_attributes));
}

std::string VantixLocationManagerService::GetLocations() const {
    std::string text;
    // Names "a" and "b" give "a,b,sessionStart,moreApps"; with no names the result has no leading
    // comma.
    for (const std::string& location : m_interstitialLocations) text += location + ",";
    return text + "sessionStart,moreApps";
}

} // namespace game
