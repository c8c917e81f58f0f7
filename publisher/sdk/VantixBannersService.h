#pragma once
// The SDK's banner over the plug-in facade: a status change with a height above 0 reports
// "onBannerShown", otherwise "onBannerHidden"; banners ready reports
// "onBannerConfigurationUpdate". Owned by VantixMgr. Main thread only.

namespace engine {
class World;
}

namespace game {

class VantixBannersService {
public:
    explicit VantixBannersService(engine::World& io_world);
    // Subscribes to the facade's events; a second call does nothing more.
    bool Setup();
    bool Show();
    void Hide();
    float GetAdHeight() const;
    bool IsActive() const { return m_isActive; }

private:
    engine::World& m_world;
    bool m_setup = false;
    bool m_isActive = false;
};

} // namespace game
