#include "framework/core/LocalDirector.h"

#include "engine/core/World.h"
#include "framework/core/EntityService.h"
#include "framework/core/GlobalDirector.h"

namespace game {

engine::Ref<LocalDirector> LocalDirector::s_instance;
bool LocalDirector::s_isDisposed = false;

LocalDirector* LocalDirector::GetInstance() {
    // A record whose object went with an unloaded scene reads as none (Ref).
    if (s_instance.Get() == nullptr && !s_isDisposed) {
        engine::World* world = engine::World::Current();
        if (world != nullptr) s_instance = FindLive(*world);
    }
    return s_instance.Get();
}

// A director disposed by a scene change stays loaded until the frame ends; it is not taken.
LocalDirector* LocalDirector::FindLive(const engine::World& in_world) {
    LocalDirector* first = in_world.FindComponent<LocalDirector>();
    if (first == nullptr || !first->IsDisposed()) return first;
    for (LocalDirector* director : in_world.FindComponents<LocalDirector>()) {
        if (!director->IsDisposed()) return director;
    }
    return nullptr;
}

void LocalDirector::DisposeAll(engine::World& io_world) {
    for (LocalDirector* director : io_world.FindComponents<LocalDirector>(true)) director->Dispose();
}

void LocalDirector::OnDirectorAwake() {
    if (s_instance.Get() == nullptr) s_instance = this;
}

void LocalDirector::OnDirectorDispose() {
    if (s_instance.Get() != this) return;
    OnLocalDirectorDispose();
    s_instance.Reset();
}

void LocalDirector::UpdateOffState() {
    // The first scene director's first frame creates the global director when no scene has one.
    if (GlobalDirector::IsGlobalDirectorReady()) ExecuteAction(DirectorFSM::Action::ADD);
}

void LocalDirector::OnStartAddServicesState() {
    m_serviceProvider->RegisterService<EntityService>();
    OnRegisteringLocalServices();
}

} // namespace game
