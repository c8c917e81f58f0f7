#include "framework/core/LocalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/EntityService.h"
#include "framework/core/GlobalDirector.h"

#include <array>

namespace game {

namespace {

// The running World's scene director (its context entry).
struct SceneDirectorRecord {
    engine::Ref<LocalDirector> m_instance;
};

// The run's scene service slots (World context entry).
struct SceneServiceSlots {
    std::array<LocalDirector::ServiceRegistration, static_cast<std::size_t>(LocalDirector::ServiceSlot::COUNT)> m_slots{};
};

} // namespace

void LocalDirector::SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot,
                                           ServiceRegistration in_registration) {
    ENGINE_CHECK_OR_RETURN(in_slot >= ServiceSlot::HAIR && in_slot < ServiceSlot::COUNT,
                           "LocalDirector::SetServiceRegistration");
    io_world.GetContext().Get<SceneServiceSlots>().m_slots[static_cast<std::size_t>(in_slot)] = in_registration;
}

void LocalDirector::RegisterSlot(ServiceSlot in_slot) {
    ENGINE_CHECK_OR_RETURN(in_slot >= ServiceSlot::HAIR && in_slot < ServiceSlot::COUNT, "LocalDirector::RegisterSlot");
    ServiceRegistration registration =
        GetWorld().GetContext().Get<SceneServiceSlots>().m_slots[static_cast<std::size_t>(in_slot)];
    if (registration == nullptr) {
        engine::Log::Warning("LocalDirector::RegisterSlot",
                             "{}: no service fills the slot {}; the scene runs without it (its module registers it "
                             "at start-up)",
                             GetDirectorName(), engine::EnumToName(in_slot));
        return;
    }
    registration(*m_serviceProvider);
}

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
