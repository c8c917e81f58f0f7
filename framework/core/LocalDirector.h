#pragma once
// Base of every scene's director. It waits in OFF until the global director is ON, then
// registers EntityService and the scene's own services, and goes ON once they are all ready
// (the scene's set-up runs in StartOnState). The first one of a scene records itself so that
// scene code finds it through GetInstance. Lives with its scene; main thread only.

#include "framework/core/Director.h"

#include "engine/core/Ref.h"

namespace engine {
class World;
}

namespace game {

class LocalDirector : public Director {
public:
    // The recorded scene director, or the first one found among the loaded objects (recorded
    // then); never creates one. Null when the scene has none.
    static LocalDirector* GetInstance();
    // Always false: disposing a scene director clears only the record. (Not IsDisposed, which
    // asks whether one director is disposed.)
    static bool IsLocalDirectorDisposed() { return false; }
    // Disposes every scene director among the loaded objects (scene changes and quit).
    static void DisposeAll(engine::World& io_world);

    // Scene services that live in modules the activities and the lobby do not call (the hair
    // module fills them from its install). A director registers a slot at its place in its order.
    enum class ServiceSlot { HAIR = 0, SALON_PARTICLES = 1, COUNT = 2 };
    using ServiceRegistration = void (*)(ServiceProvider& io_provider);
    // Fills a slot of io_world (a later call replaces the earlier one; null empties it).
    static void SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot, ServiceRegistration in_registration);
    template <class T> static void SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot) {
        SetServiceRegistration(io_world, in_slot, [](ServiceProvider& io_provider) { io_provider.RegisterService<T>(); });
    }

protected:
    void OnDirectorAwake() override;
    void OnDirectorDispose() override;
    void StartOffState() override {}
    void UpdateOffState() override;
    // EntityService first, then OnRegisteringLocalServices; scene directors do not override it.
    void OnStartAddServicesState() final;

    virtual void OnLocalDirectorDispose() {}
    // Registers the scene's services with m_serviceProvider.
    virtual void OnRegisteringLocalServices() = 0;
    // Registers the slot's service; an empty slot is logged and skipped (the scene runs without it).
    void RegisterSlot(ServiceSlot in_slot);

private:
    static LocalDirector* FindLive(const engine::World& in_world);
};

} // namespace game
ENGINE_ENUM_NAMES(game::LocalDirector::ServiceSlot, HAIR, SALON_PARTICLES);
