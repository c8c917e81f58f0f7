#pragma once
// A scene-component base that finds or creates its one instance on request: the first T among
// the loaded objects, or a new persistent object "(singleton) T" carrying one. Once an instance
// has been destroyed (the application is ending) it answers none. The statics belong to one
// World; a new World starts afresh. Main thread for the scene work; the lock guards the record.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/core/detail/TypeName.h"

#include <mutex>

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    static T* GetInstance() {
        std::lock_guard<std::mutex> guard(s_lock);
        engine::World* world = engine::World::Current();
        if (world == nullptr) return nullptr;
        if (s_worldSerial != world->GetSerial()) {
            s_worldSerial = world->GetSerial();
            s_instance.Reset();
            s_applicationIsQuitting = false;
        }
        if (s_applicationIsQuitting) return nullptr;
        if (s_instance.Get() == nullptr) s_instance = world->FindComponent<T>();
        if (s_instance.Get() == nullptr) {
            engine::SceneObject& object = world->CreateObject("(singleton) " + detail::ShortTypeName(typeid(T)));
            world->MakePersistent(object);
            s_instance = object.AddComponent<T>();
        }
        return s_instance.Get();
    }

protected:
    void OnDestroyed() override { s_applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> s_instance;
    static inline std::mutex s_lock;
    static inline bool s_applicationIsQuitting = false;
    static inline uint64_t s_worldSerial = 0;
};

} // namespace game
