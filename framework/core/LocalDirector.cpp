#include "framework/core/LocalDirector.h"

#include "engine/core/World.h"
#include "framework/core/EntityService.h"
#include "framework/core/GlobalDirector.h"

namespace game {

namespace {

// The running World's scene director (its context entry).
struct SceneDirectorRecord {
    engine::Ref<LocalDirector> m_instance;
};

} // namespace

LocalDirector* LocalDirector::GetInstance() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    // A record whose object went with an unloaded scene reads as none (Ref).
    SceneDirectorRecord& record = world->GetContext().Get<SceneDirectorRecord>();
    if (record.m_instance.Get() == nullptr) record.m_instance = FindLive(*world);
    return record.m_instance.Get();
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
    SceneDirectorRecord& record = GetWorld().GetContext().Get<SceneDirectorRecord>();
    if (record.m_instance.Get() == nullptr) record.m_instance = this;
}

void LocalDirector::OnDirectorDispose() {
    SceneDirectorRecord& record = GetWorld().GetContext().Get<SceneDirectorRecord>();
    if (record.m_instance.Get() != this) return;
    OnLocalDirectorDispose();
    record.m_instance.Reset();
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
