#pragma once
// The SDK life-cycle manager that VantixMgr hands out. Its task is the readiness gate: 0.2 s after
// the last of three conditions (the native start followed by a resume, the opening ads over, the
// consent process done) it raises VantixEventSystem::onVantixReady, and again after every later
// resume. The first resume of a run answers ALCRS_NEW_SESSION, later ones ALCRS_RESUME. Owned by
// VantixMgr for the whole run. Main thread only.

#include "publisher/sdk/VantixEventSystem.h"

#include <vector>

namespace game {

class VantixAppLifeCycleMgrStub {
public:
    static constexpr double k_checkDelay = 0.2;

    explicit VantixAppLifeCycleMgrStub(engine::World& io_world);

    // Subscribes the gate to the manager's consent-done and open-ads-finished events (once).
    void Init();
    // Starts a delayed check that counts as the native resume.
    AppLifeCycleResumeState OnResume();
    bool OnBackPressed();
    bool Setup() { return true; }
    // Accepted and not used: the stand-in SDK keeps no session timers.
    void SetConfigParams(long in_sessionTime, long in_restartTime, long in_vantixReadyTimeout);
    // Runs the checks whose delay is over (called at the start of every frame).
    void Tick(double in_now);

private:
    void StartCheck(bool in_isResume);

    engine::World& m_world;
    bool m_initialised = false;
    bool m_resumedBefore = false;
    bool m_onVantixReady = false;
    bool m_onOpenAdsFinished = false;
    bool m_consentProcessDone = false;
    struct Check {
        double m_due;
        bool m_isResume;
    };
    std::vector<Check> m_checks;
};

} // namespace game
