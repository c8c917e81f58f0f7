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

private:
    static LocalDirector* FindLive(const engine::World& in_world);
};

} // namespace game
