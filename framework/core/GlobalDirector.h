#pragma once
// The one director of the whole run: it persists across scene loads, owns the services every
// scene shares and is found in the loaded scenes or created from the object template
// "GlobalDirector" on first request. A later instance stands down and removes itself. The
// application derives from it to append its own global services. Main thread only.
//
// Higher modules fill the registration slots at start-up (before the first scene loads), from
// their Install; each slot registers its service at its fixed place in the order. The slots and
// the director's record live in the World's context: a new World starts with empty ones.

#include "framework/core/Director.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Transform;
class World;
} // namespace engine

namespace game {

class GlobalDirector : public Director {
public:
    // The director's name and the resource path of its object template.
    static constexpr std::string_view k_directorName = "GlobalDirector";

    // Global services that live in modules above the framework.
    enum class ServiceSlot { ANALYTICS = 0, CUSTOMISABLE_TEXTURE = 1, COUNT = 2 };
    using ServiceRegistration = void (*)(ServiceProvider& io_provider);

    // Fills a slot of io_world (a later call replaces the earlier one; null empties it).
    static void SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot, ServiceRegistration in_registration);
    // Fills a slot with "register a default-constructed T".
    template <class T> static void SetServiceRegistration(engine::World& io_world, ServiceSlot in_slot) {
        SetServiceRegistration(io_world, in_slot, [](ServiceProvider& io_provider) { io_provider.RegisterService<T>(); });
    }

    // The recorded global director; finds or creates it on first request. None once it has
    // been disposed (it is never created again in the same world) and when no world runs.
    static GlobalDirector* GetInstance();
    // The recorded director only, never found or created (for teardown paths).
    static GlobalDirector* GetRecordedInstance();
    // The global service registered under exactly T, or null.
    template <class T> static T* Service() {
        GlobalDirector* director = GetInstance();
        return director != nullptr ? director->GetService<T>() : nullptr;
    }
    static bool IsGlobalDirectorReady();
    // The persistent object's transform (parent of audio sources, UI event system); null when
    // there is no global director.
    static engine::Transform* GetGlobalDirectorTransform();

    std::string GetDirectorName() const override { return std::string(k_directorName); }

protected:
    void OnDirectorAwake() override;
    void OnDirectorDispose() override;
    void StartOffState() override;
    // Registers the framework's global services; a subclass calls it first, then adds its own.
    void OnStartAddServicesState() override;
    // Disposes every scene director, then this one, before the application quits.
    void OnAppQuit() override;

private:
    static GlobalDirector* CreateFromTemplate(engine::World& io_world);
    void RegisterSlot(ServiceSlot in_slot);
};

} // namespace game

ENGINE_ENUM_NAMES(game::GlobalDirector::ServiceSlot, ANALYTICS, CUSTOMISABLE_TEXTURE);
