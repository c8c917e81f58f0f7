#pragma once
// The SDK's analytics over the plug-in facade: events with their parameters as a JSON object's
// text (written by a JSON writer). Owned by VantixMgr. Main thread only.

#include <string_view>

namespace engine {
class World;
}

namespace game {

class VantixAnalyticsService {
public:
    explicit VantixAnalyticsService(engine::World& io_world);
    bool Setup() { return true; }
    void LogEvent(long in_targets, std::string_view in_eventName, std::string_view in_paramsJson, bool in_timed);
    void EndLogEvent(std::string_view in_eventName, std::string_view in_paramsJson);
    // Blocks until the logged events are stored (pause, quit).
    void Flush();

private:
    engine::World& m_world;
};

} // namespace game
