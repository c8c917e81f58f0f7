/*
 * Forwards banner requests to the plug-in facade and turns the facade's banner signals into named
 * calls on the event system. Setup makes that link, so before it runs the active flag stays false
 * and no banner report is passed on.
 */
#include "publisher/sdk/VantixBannersService.h"

#include "publisher/sdk/QMPlugins.h"
#include "publisher/sdk/VantixEventSystem.h"

namespace game {

VantixBannersService::VantixBannersService(engine::World& io_world) : m_world(io_world) {}

bool VantixBannersService::Setup() {
    // Subscribing twice would send every banner report twice.
    if (m_setup) return true;
    m_setup = true;
    QMPlugins& plugins = QMPlugins::Of(m_world);
    plugins.m_bannerStatusChangeEvent.AddListener([this](float in_height) {
        // Stored before the call, so a listener that asks IsActive already gets the new state.
        m_isActive = in_height > 0.0f;
        VantixEventSystem::Instance(m_world).Call(m_isActive ? "onBannerShown" : "onBannerHidden");
    });
    plugins.m_bannersReadyEvent.AddListener([this] { VantixEventSystem::Instance(m_world).Call("onBannerConfigurationUpdate"); });
    return true;
}

bool VantixBannersService::Show() { return QMPlugins::Of(m_world).ShowBanner(); }

void VantixBannersService::Hide() { QMPlugins::Of(m_world).HideBanner(); }

float VantixBannersService::GetAdHeight() const { return QMPlugins::Of(m_world).GetBannerHeight(); }

} // namespace game
