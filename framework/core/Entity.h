#pragma once
// A plain object of one scene with its own state machine (over descriptor T) and message
// inbox, stepped once per frame by the scene's EntityService while the scene director is ON.
// It registers itself at construction and unregisters when disposed; the scene's EntityService
// disposes it at the latest when the scene director goes. Owned by whoever creates it; it must
// be disposed (or the scene ended) before it is destroyed. Main thread only.

#include "framework/core/Director.h"
#include "framework/core/EntityService.h"
#include "framework/core/FSM.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/IEntity.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageService.h"

#include <string>

namespace game {

template <class T> class Entity : public IEntity {
public:
    ~Entity() override { Dispose(); }
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Steps the state machine.
    void EntityUpdate() override { m_fsm.UpdateFSM(); }
    // Once: the subclass hook, unregistration, then the inbox leaves every message list.
    void Dispose() override {
        if (m_disposed) return;
        m_disposed = true;
        OnEntityDispose();
        if (EntityService* service = m_localDirector->template GetService<EntityService>()) {
            service->UnsubscribeEntity(this);
        }
        m_messageHandler.UnsubscribeFromAllMessages();
    }
    bool IsDisposed() const { return m_disposed; }

protected:
    // A subclass binds its machine's states and starts it in its own constructor.
    Entity(std::string in_name, bool in_debugPrint, Director& in_localDirector)
        : m_localDirector(&in_localDirector), m_fsm(in_name, in_debugPrint), m_messageHandler(in_name, in_debugPrint),
          m_messageService(GlobalDirector::Service<MessageService>()) {
        if (EntityService* service = in_localDirector.GetService<EntityService>()) service->SubscribeEntity(this);
    }

    virtual void OnEntityDispose() {}

    Director* m_localDirector;  // the entity is disposed before its director's registry goes
    FSM<T> m_fsm;
    MessageHandler m_messageHandler;
    MessageService* m_messageService;  // global: outlives every scene's entities
    bool m_disposed = false;
};

// An empty base for scene components that act as entities.
class EntityMono : public engine::Component {};

} // namespace game
