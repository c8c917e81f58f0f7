/*
 * Gates onVantixReady behind three latched flags: a resume, the end of the opening ads and the end
 * of the consent process. Each of these queues a delayed check, and Tick runs the due ones and
 * raises the event once all three flags are set. Init has to run before the manager raises its two
 * events, otherwise those flags stay false. The flags are never cleared, so a later resume passes
 * the gate by itself.
 */
#include "publisher/sdk/VantixAppLifeCycleMgrStub.h"

#include "engine/core/World.h"
#include "publisher/sdk/VantixMgr.h"

namespace game {

VantixAppLifeCycleMgrStub::VantixAppLifeCycleMgrStub(engine::World& io_world) : m_world(io_world) {
    m_checks.reserve(4);
}

void VantixAppLifeCycleMgrStub::Init() {
    if (m_initialised) return;
    m_initialised = true;
    VantixMgr& manager = VantixMgr::Instance(m_world);
    manager.ConsentProcessDoneEvent.AddListener([this] {
        m_consentProcessDone = true;
        StartCheck(false);
    });
    manager.OpenAdsFinishedEvent.AddListener([this] {
        m_onOpenAdsFinished = true;
        StartCheck(false);
    });
}

AppLifeCycleResumeState VantixAppLifeCycleMgrStub::OnResume() {
    StartCheck(true);
    if (m_resumedBefore) return AppLifeCycleResumeState::ALCRS_RESUME;
    m_resumedBefore = true;
    return AppLifeCycleResumeState::ALCRS_NEW_SESSION;
}

bool VantixAppLifeCycleMgrStub::OnBackPressed() { return VantixMgr::Instance(m_world).OnBackPressed(); }

void VantixAppLifeCycleMgrStub::SetConfigParams(long /*in_sessionTime*/, long /*in_restartTime*/,
                                                long /*in_vantixReadyTimeout*/) {}

void VantixAppLifeCycleMgrStub::StartCheck(bool in_isResume) {
    m_checks.push_back({m_world.GetClock().GetRealtimeSinceStartupAsDouble() + k_checkDelay, in_isResume});
}

void VantixAppLifeCycleMgrStub::Tick(double in_now) {
    // Index loop: a raised onVantixReady may start another check.
    for (std::size_t i = 0; i < m_checks.size();) {
        if (m_checks[i].m_due > in_now) {
            ++i;
            continue;
        }
        // Copied out because the erase below destroys the entry. The index then stays put, since
        // the next check has moved into this slot.
        const bool isResume = m_checks[i].m_isResume;
        m_checks.erase(m_checks.begin() + static_cast<std::ptrdiff_t>(i));
        // The resume counts only when its check falls due, while the other two flags are set as
        // soon as their events arrive. A resume at 10.0 s therefore opens its part of the gate in
        // the first Tick at or after 10.2 s.
        if (isResume) m_onVantixReady = true;
        if (m_onVantixReady && m_onOpenAdsFinished && m_consentProcessDone) {
            VantixEventSystem::Instance(m_world).onVantixReady.Invoke();
        }
    }
}

} // namespace game
