#pragma once
// The SDK's crash-report breadcrumbs over the plug-in facade (kept on the device, in memory).
// Owned by VantixMgr. Main thread only.

#include <string_view>

namespace engine {
class World;
}

namespace game {

class VantixCrashToolService {
public:
    explicit VantixCrashToolService(engine::World& io_world) : m_world(io_world) {}
    void AddBreadCrumb(std::string_view in_crumb);
    void ClearAllBreradCrumbs();

private:
    engine::World& m_world;
};

} // namespace game
