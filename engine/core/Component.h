#pragma once
// Base of every behaviour attached to a scene object. The world calls the callbacks below in
// the frame order of World::Frame; a component is owned by its object and destroyed with it
// (or on its own through World::Destroy, deferred to the end of the frame). Main thread only.

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& GetObject() const { return *m_object; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool IsEnabled() const { return m_enabled; }
    // Enabling or disabling sends OnEnabled/OnDisabled when the effective state changes.
    void SetEnabled(bool in_enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_live; }
    // Destroy was asked for; the component goes at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool in_includeInactive = false) const;

protected:
    Component() = default;

    // First activation of the object (setup that needs other components of the template).
    virtual void OnCreate() {}
    // Before the first OnFrame, in the frame after the component became live.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnLateFrame() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // Just before the component is deleted (only if OnCreate ran).
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*in_paused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnAppFocus(bool /*in_focused*/) {}

private:
    friend class SceneObject;
    friend class World;
    friend struct ComponentCalls;

    // Brings the live state in line with enabled and active-in-hierarchy, sending callbacks.
    void RefreshLive();

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_live = false;           // OnEnabled sent and OnDisabled not since
    bool m_created = false;        // OnCreate sent
    bool m_started = false;        // OnFirstFrame sent
    bool m_startQueued = false;    // waiting in the world's first-frame queue
    bool m_destroyPending = false;
    bool m_dying = false;
    bool m_attached = false;       // added to an object that is in a world's tree
};

} // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return m_object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool in_includeInactive) const {
    return m_object->GetComponentInChildren<T>(in_includeInactive);
}
} // namespace engine
