#pragma once
// Base of the scene components that run the game's main loop. A director owns a registry of
// services and a three-state life cycle OFF -> ADD_SERVICES -> ON; the engine's frame, fixed
// step, late frame and pause calls reach the services in registration order. A director lives
// as long as its scene object (or until disposed). Main thread only.

#include "engine/core/Component.h"
#include "framework/core/FSM.h"
#include "framework/core/ServiceProvider.h"

#include <memory>
#include <string>

namespace game {

class Director : public engine::Component {
public:
    // The life cycle shared by every director; there is no way out of ON but disposal.
    class DirectorFSM final : public FSMDescriptor {
    public:
        enum class State { NONE = -1, OFF = 0, ADD_SERVICES = 1, ON = 2, COUNT = 3 };
        enum class Action { NONE = -1, ADD = 0, READY = 1, COUNT = 2 };
        DirectorFSM();
    };

    ~Director() override;

    // Not disposed and ON.
    bool IsReady() const;
    bool IsDisposed() const { return m_disposed; }
    // The current life-cycle state; NONE before creation and after disposal.
    DirectorFSM::State GetState() const;

    // The service registered under exactly T, or null (always null once disposed).
    template <class T> T* GetService() const {
        return m_serviceProvider != nullptr ? m_serviceProvider->GetService<T>() : nullptr;
    }

    // Unregisters every service (last first) and stops the life cycle; idempotent.
    virtual void Dispose();

    // Names the registry and the state machine.
    virtual std::string GetDirectorName() const = 0;
    virtual bool PrintDebugInfo() const { return false; }

protected:
    // Subclass hooks, in the order the life cycle reaches them.
    virtual void OnDirectorAwake() = 0;
    virtual void OnDirectorDispose() = 0;
    virtual void OnDirectorPause() {}
    virtual void OnDirectorResume() {}
    virtual void StartOffState() {}
    virtual void UpdateOffState() {}
    virtual void StartOnState() {}
    virtual void UpdateOnState() {}
    // Registers the director's services with m_serviceProvider.
    virtual void OnStartAddServicesState() = 0;

    void ExecuteAction(DirectorFSM::Action in_action);
    // For an OnDirectorAwake that decides this director must not run: creation stops there
    // (no registry, no life cycle) and the director counts as disposed from the start.
    void StandDown() { m_disposed = true; }

    void OnCreate() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnLateFrame() override;
    void OnAppPause(bool in_paused) override;
    void OnDestroyed() override;

    bool m_disposed = false;
    std::unique_ptr<ServiceProvider> m_serviceProvider;
    std::unique_ptr<FSM<DirectorFSM>> m_fsm;

private:
    // The ADD_SERVICES bindings, and the ON entry that logs the registry before StartOnState.
    void StartAddServicesState();
    void UpdateAddServicesState();
    void EnterOnState();
};

} // namespace game

ENGINE_ENUM_NAMES(game::Director::DirectorFSM::State, OFF, ADD_SERVICES, ON);
ENGINE_ENUM_NAMES(game::Director::DirectorFSM::Action, ADD, READY);
