/*
 * Finds or creates the run's global director and gives it the shared services. Two World context
 * entries hold the state: the slots that modules fill beforehand, and the record of the director
 * with its disposed and failed flags. GetInstance tries the recorded director, then the loaded
 * scenes, then the template. A waking director claims the record or stands down; the holder
 * registers its services in a fixed order, filled slots included. Its disposal clears the record
 * and ends lookup and creation for that World.
 */
#include "framework/core/GlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/DebugOverlay.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/MessageService.h"
#include "framework/core/PerformanceMonitor.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/SceneService.h"
#include "framework/core/TimeScaleService.h"
#include "framework/data/AssetBundleService.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/TaggedResourceLoadService.h"
#include "framework/media/AudioService.h"
#include "framework/media/InputService.h"

#include <array>

namespace game {
namespace {

// The run's registration slots (World context entry).
struct ServiceSlots {
    std::array<GlobalDirector::ServiceRegistration, static_cast<std::size_t>(GlobalDirector::ServiceSlot::COUNT)> m_slots{};
};

// The run's global director (World context entry).
struct GlobalDirectorRecord {
    engine::Ref<GlobalDirector> m_instance;
    // Set when the recorded director is disposed and not cleared again, so late callers during
    // teardown cannot bring up a second one.
    bool m_isDisposed = false;
    bool m_creationFailed = false;  // the template is missing or broken: logged once, not retried
};

} // namespace

// The function is only stored here and read when the director adds its services, so filling a slot
// after that does not affect the running director. COUNT is refused because it is the array's
// size, not an index.
void GlobalDirector::SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot,
                                            ServiceRegistration in_registration) {
    ENGINE_CHECK_OR_RETURN(in_slot >= ServiceSlot::ANALYTICS && in_slot < ServiceSlot::COUNT,
                           "GlobalDirector::SetServiceRegistration");
    io_world.GetContext().Get<ServiceSlots>().m_slots[static_cast<std::size_t>(in_slot)] = in_registration;
}

// --- Lookup

GlobalDirector* GlobalDirector::GetInstance() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    GlobalDirectorRecord& record = world->GetContext().Get<GlobalDirectorRecord>();
    if (record.m_isDisposed) return nullptr;
    if (record.m_instance.Get() == nullptr) {
        GlobalDirector* found = world->FindComponent<GlobalDirector>();
        // A disposed director can still be found among the loaded objects; it is passed over and
        // the template is tried instead.
        if (found != nullptr && !found->IsDisposed()) {
            record.m_instance = found;
        } else if (!record.m_creationFailed) {
            // On success the new director has already recorded itself while waking, so this stores
            // the same pointer again; on failure it stores null.
            record.m_instance = CreateFromTemplate(*world);
        }
    }
    return record.m_instance.Get();
}

GlobalDirector* GlobalDirector::GetRecordedInstance() {
    GlobalDirectorRecord* record = engine::World::FindCurrent<GlobalDirectorRecord>();
    return record != nullptr ? record->m_instance.Get() : nullptr;
}

GlobalDirector* GlobalDirector::CreateFromTemplate(engine::World& io_world) {
    // Creation runs the director's OnCreate at once: it records itself and registers and
    // initialises every global service before this returns.
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_directorName, false);
    GlobalDirector* director = object != nullptr ? object->GetComponent<GlobalDirector>() : nullptr;
    if (director == nullptr) {
        engine::Log::Error("GlobalDirector::GetInstance",
                           "template '{}' is missing or carries no GlobalDirector; the game runs without global "
                           "services (add content/{}.json)",
                           k_directorName, k_directorName);
        // An object without the component is removed so that no useless instance stays in the
        // world.
        if (object != nullptr) io_world.Destroy(*object);
        // Only the template attempt is blocked from now on; later calls still search the loaded
        // scenes and can pick up a director placed there.
        io_world.GetContext().Get<GlobalDirectorRecord>().m_creationFailed = true;
    }
    return director;
}

// Asking can itself create the director, because the question goes through GetInstance.
bool GlobalDirector::IsGlobalDirectorReady() {
    GlobalDirector* director = GetInstance();
    return director != nullptr && director->IsReady();
}

engine::Transform* GlobalDirector::GetGlobalDirectorTransform() {
    GlobalDirector* director = GetInstance();
    return director != nullptr ? &director->GetTransform() : nullptr;
}

// --- Life cycle

void GlobalDirector::OnDirectorAwake() {
    engine::World& world = GetWorld();
    GlobalDirectorRecord& record = world.GetContext().Get<GlobalDirectorRecord>();
    GlobalDirector* recorded = record.m_instance.Get();
    if (recorded == nullptr || recorded == this) {
        record.m_instance = this;
        world.MakePersistent(GetObject());
        return;
    }
    // A second global director (one placed in a later scene) must not build a second set of
    // shared services: it stands down before registering anything and removes its object.
    engine::Log::Info("GlobalDirector::OnDirectorAwake", "a global director already runs; '{}' removes itself",
                      GetObject().GetName());
    StandDown();
    GetObject().SetActive(false);
    world.Destroy(GetObject());
}

void GlobalDirector::OnDirectorDispose() {
    GlobalDirectorRecord& record = GetWorld().GetContext().Get<GlobalDirectorRecord>();
    // A director that stood down is not the recorded one and must leave here; otherwise its
    // disposal would shut off the running director for everyone.
    if (record.m_instance.Get() != this) return;
    record.m_instance.Reset();
    record.m_isDisposed = true;
}

// Leaves OFF as soon as it is entered, whereas a scene director waits in its OFF update until this
// one is ready.
void GlobalDirector::StartOffState() { ExecuteAction(DirectorFSM::Action::ADD); }

void GlobalDirector::RegisterSlot(ServiceSlot in_slot) {
    ServiceRegistration registration = GetWorld().GetContext().Get<ServiceSlots>().m_slots[static_cast<std::size_t>(in_slot)];
    if (registration == nullptr) {
        engine::Log::Warning("GlobalDirector::OnStartAddServicesState",
                             "no service fills the slot {}; it is left out (its module registers it at start-up)",
                             engine::EnumToName(in_slot));
        return;
    }
    registration(*m_serviceProvider);
}

void GlobalDirector::OnStartAddServicesState() {
    RegisterSlot(ServiceSlot::ANALYTICS);
    m_serviceProvider->RegisterService<SceneService>();
    m_serviceProvider->RegisterService<TimeScaleService>();
    m_serviceProvider->RegisterService<TaggedResourceLoadService>();
    m_serviceProvider->RegisterService<InputService>();
    m_serviceProvider->RegisterService<AudioService>();
    m_serviceProvider->RegisterService<AssetBundleService>();
    m_serviceProvider->RegisterService<MessageService>();
    m_serviceProvider->RegisterService<LocalisationService>();
    RegisterSlot(ServiceSlot::CUSTOMISABLE_TEXTURE);
    // Developer runs only (--debug): the frame rate on the overlay.
    if (engine::DebugOverlay::Current() != nullptr) m_serviceProvider->RegisterService<PerformanceMonitor>();
}

// Scene directors go first, while this one is still recorded, so their teardown can still reach it
// through GetInstance or GetRecordedInstance. The record is cleared only by the Dispose that
// follows.
void GlobalDirector::OnAppQuit() {
    if (IsDisposed()) return;
    LocalDirector::DisposeAll(GetWorld());
    Dispose();
}

} // namespace game
