#include "framework/core/GlobalDirector.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/MessageService.h"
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

std::array<GlobalDirector::ServiceRegistration, static_cast<std::size_t>(GlobalDirector::ServiceSlot::COUNT)> s_slots{};

} // namespace

engine::Ref<GlobalDirector> GlobalDirector::s_instance;
bool GlobalDirector::s_isDisposed = false;
bool GlobalDirector::s_creationFailed = false;
uint64_t GlobalDirector::s_worldSerial = 0;

void GlobalDirector::SetServiceRegistration(ServiceSlot in_slot, ServiceRegistration in_registration) {
    ENGINE_CHECK_OR_RETURN(in_slot >= ServiceSlot::ANALYTICS && in_slot < ServiceSlot::COUNT,
                           "GlobalDirector::SetServiceRegistration");
    s_slots[static_cast<std::size_t>(in_slot)] = in_registration;
}

void GlobalDirector::SyncWithWorld(const engine::World& in_world) {
    if (s_worldSerial == in_world.GetSerial()) return;
    s_worldSerial = in_world.GetSerial();
    s_instance.Reset();
    s_isDisposed = false;
    s_creationFailed = false;
}

// --- Lookup

GlobalDirector* GlobalDirector::GetInstance() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    SyncWithWorld(*world);
    if (s_isDisposed) return nullptr;
    if (s_instance.Get() == nullptr) {
        GlobalDirector* found = world->FindComponent<GlobalDirector>();
        if (found != nullptr && !found->IsDisposed()) {
            s_instance = found;
        } else if (!s_creationFailed) {
            s_instance = CreateFromTemplate(*world);
        }
    }
    return s_instance.Get();
}

GlobalDirector* GlobalDirector::GetRecordedInstance() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    SyncWithWorld(*world);
    return s_instance.Get();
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
        if (object != nullptr) io_world.Destroy(*object);
        s_creationFailed = true;
    }
    return director;
}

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
    SyncWithWorld(world);
    GlobalDirector* recorded = s_instance.Get();
    if (recorded == nullptr || recorded == this) {
        s_instance = this;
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
    if (s_instance.Get() != this) return;
    s_instance.Reset();
    s_isDisposed = true;
}

void GlobalDirector::StartOffState() { ExecuteAction(DirectorFSM::Action::ADD); }

void GlobalDirector::RegisterSlot(ServiceSlot in_slot) {
    ServiceRegistration registration = s_slots[static_cast<std::size_t>(in_slot)];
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
}

void GlobalDirector::OnAppQuit() {
    if (IsDisposed()) return;
    LocalDirector::DisposeAll(GetWorld());
    Dispose();
}

} // namespace game
