/*
 * Drives a set of services through a state machine that begins in OFF. A subclass fires ADD, which
 * registers and initialises the services; READY follows once an update finds them all ready.
 * Services are updated in every state, ahead of the state machine, so they can make progress while
 * readiness is still awaited.
 */
#include "framework/core/Director.h"

#include "engine/core/Log.h"

namespace game {

using State = Director::DirectorFSM::State;
using Action = Director::DirectorFSM::Action;

Director::DirectorFSM::DirectorFSM() {
    AddState(State::OFF);
    AddState(State::ADD_SERVICES);
    AddState(State::ON);
    AddTransition(Action::ADD, State::OFF, State::ADD_SERVICES);
    AddTransition(Action::READY, State::ADD_SERVICES, State::ON);
}

// Dispose is not run from here: the subclass part is already gone, and its OnDirectorDispose could
// no longer be called.
Director::~Director() = default;

bool Director::IsReady() const { return !m_disposed && GetState() == State::ON; }

Director::DirectorFSM::State Director::GetState() const {
    if (m_fsm == nullptr || !m_fsm->HasStarted()) return State::NONE;
    return static_cast<State>(m_fsm->GetCurrentState());
}

void Director::ExecuteAction(DirectorFSM::Action in_action) {
    if (m_fsm != nullptr) m_fsm->ExecuteAction(in_action);
}

// --- Life cycle

void Director::OnCreate() {
    // Cleared before the awake hook, because StandDown sets it inside that hook and the check
    // below reads it.
    m_disposed = false;
    OnDirectorAwake();
    if (m_disposed) return;  // stood down: a second instance of a one-of-a-kind director
    const std::string name = GetDirectorName();
    m_serviceProvider = std::make_unique<ServiceProvider>(name, PrintDebugInfo());
    m_fsm = std::make_unique<FSM<DirectorFSM>>(name, PrintDebugInfo());
    m_fsm->AddStateBinding(State::OFF, [this] { StartOffState(); }, [this] { UpdateOffState(); }, true);
    m_fsm->AddStateBinding(State::ADD_SERVICES, [this] { StartAddServicesState(); }, [this] { UpdateAddServicesState(); });
    m_fsm->AddStateBinding(State::ON, [this] { EnterOnState(); }, [this] { UpdateOnState(); });
    // Changes apply at once: a start callback that fires the next action completes it here.
    m_fsm->Start();
}

void Director::StartAddServicesState() {
    // Registration comes first, so that initialisation covers the services just added.
    OnStartAddServicesState();
    m_serviceProvider->InitialiseAllServices(*this);
}

void Director::UpdateAddServicesState() {
    if (m_serviceProvider->AllServicesReady()) ExecuteAction(Action::READY);
}

void Director::EnterOnState() {
    engine::Log::Info("Director::StartOnState", "'{}' is ON with {} services: {}", GetDirectorName(),
                      m_serviceProvider->GetServiceCount(), m_serviceProvider->DescribeServices());
    StartOnState();
}

void Director::Dispose() {
    if (m_disposed) return;
    // The hook runs while the services are still registered, so a subclass can reach them for its
    // own cleanup. A director that stood down returns above and never gets this call.
    OnDirectorDispose();
    if (m_serviceProvider != nullptr) m_serviceProvider->Dispose();
    if (m_fsm != nullptr) m_fsm->Stop();
    m_disposed = true;
}

// --- Engine callbacks

void Director::OnFrame() {
    if (m_disposed) return;
    m_serviceProvider->UpdateAll();
    // A service's update may have disposed this director (a quit, a scene change).
    if (!m_disposed) m_fsm->UpdateFSM();
}

void Director::OnFixedStep() {
    if (!m_disposed) m_serviceProvider->FixedUpdateAll();
}

void Director::OnLateFrame() {
    if (!m_disposed) m_serviceProvider->LateUpdateAll();
}

void Director::OnAppPause(bool in_paused) {
    // A pause or resume that arrives before ON is dropped, not kept for later.
    if (!IsReady()) return;
    if (in_paused) {
        m_serviceProvider->PauseAll();
        OnDirectorPause();
    } else {
        m_serviceProvider->ResumeAll();
        OnDirectorResume();
    }
}

void Director::OnDestroyed() { Dispose(); }

} // namespace game
