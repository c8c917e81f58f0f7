#pragma once
// A scene-component base that finds or creates its one instance on request: the first T among
// the loaded objects, or a new persistent object "(singleton) T" carrying one. Once an instance
// has been destroyed (the application is ending) it answers none. Its record lives in the
// World's context, so a new World starts afresh. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/core/detail/TypeName.h"

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    static T* GetInstance() {
        engine::World* world = engine::World::Current();
        if (world == nullptr) return nullptr;
        Record& record = world->GetContext().Get<Record>();
        if (record.m_applicationIsQuitting) return nullptr;
        if (record.m_instance.Get() == nullptr) record.m_instance = world->FindComponent<T>();
        if (record.m_instance.Get() == nullptr) {
            engine::SceneObject& object = world->CreateObject("(singleton) " + detail::ShortTypeName(typeid(T)));
            world->MakePersistent(object);
            record.m_instance = object.AddComponent<T>();
        }
        return record.m_instance.Get();
    }

protected:
    void OnDestroyed() override { GetWorld().GetContext().Get<Record>().m_applicationIsQuitting = true; }

private:
    struct Record {
        engine::Ref<T> m_instance;
        bool m_applicationIsQuitting = false;
    };
};

} // namespace game
