#pragma once
// The publisher's test scene "PublisherTest": one screen of wordless buttons that drive the SDK
// services end to end on the stand-in: a scene change behind a break ad, a rewarded video for a
// locked item, the rate-us screen, the more-apps page, the privacy text and a gallery copy of a
// sample picture. Its director runs the flow with the SDK's back-key intercept and breadcrumbs.
// Scene objects; live as long as the scene. Main thread only.

#include "flow/states/FSGeneric.h"
#include "framework/core/LocalDirector.h"
#include "publisher/SdkFlowHooks.h"

#include <memory>

namespace engine {
class ComponentRegistry;
}

namespace game {

class FSMoreApps;
class FSRate;

class FSPublisherTestBase final : public FSGeneric {
public:
    static constexpr const char* k_uiName = "UIPublisherTestBase";
    static constexpr const char* k_lockName = "PublisherTest_Video";
    static constexpr const char* k_samplePicture = "UIAtlas/AdCards.png";

    FSPublisherTestBase();
    ~FSPublisherTestBase() override;
    // "ad_change", "rewarded", "rate", "more_apps", "privacy", "gallery".
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

protected:
    bool AcquireUIFromScene() override;

private:
    FlowActionResult Push(std::shared_ptr<FlowState> in_state);

    std::shared_ptr<FSRate> m_rate;
    std::shared_ptr<FSMoreApps> m_moreApps;
};

class PublisherTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "PublisherTestDirector"; }

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;

private:
    std::shared_ptr<FSPublisherTestBase> m_base;
    VantixBackCommandIntercept m_backIntercept;
    VantixCrashBreadcrumbsFlowServiceListener m_breadcrumbs;
};

void RegisterPublisherTestScene(engine::ComponentRegistry& io_registry);

} // namespace game
