#pragma once
// A node of the scene tree: name, tag, layer, active flag, a Transform, ordered children and
// components. Owned by its parent (or by the world's root lists); owns its children and its
// components. Created through World (CreateObject, Instantiate, scene loads); destroyed through
// World::Destroy at the end of the frame. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class World;

class SceneObject final : public Object {
public:
    SceneObject(World& in_world, std::string in_name, bool in_rectTransform = false);
    ~SceneObject() override;

    World& GetWorld() const { return *m_world; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string in_name) { m_name = std::move(in_name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string in_tag) { m_tag = std::move(in_tag); }
    bool CompareTag(std::string_view in_tag) const { return m_tag == in_tag; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int in_layer) { m_layer = in_layer; }

    Transform& GetTransform() const { return *m_transform; }
    // The RectTransform kind of transform is created by the UI layer; null for plain objects.
    bool HasRectTransform() const { return m_rectTransform; }

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool in_active);
    // Kept across scene loads (only root objects can be).
    bool IsPersistent() const { return m_persistent; }
    bool IsDestroyPending() const { return m_destroyPending; }

    // --- Hierarchy (see also Transform)
    SceneObject* GetParent() const { return m_parent; }
    std::size_t GetChildCount() const { return m_children.size(); }
    SceneObject& GetChild(std::size_t in_index) const { return *m_children[in_index]; }

    // --- Components
    template <class T, class... A> T* AddComponent(A&&... in_args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(in_args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> in_component);
    std::span<const std::unique_ptr<Component>> GetComponents() const { return m_components; }

    // First component of type T (or implementing T) on this object, in component order.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out_found) const;
    // Depth first from this object: this object's components, then each child's.
    template <class T> T* GetComponentInChildren(bool in_includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out_found, bool in_includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool in_includeInactive = false) const {
        std::vector<T*> found;
        GetComponentsInChildren(found, in_includeInactive);
        return found;
    }
    template <class T> T* GetComponentInParent() const;

private:
    friend class Transform;
    friend class World;
    friend class Component;
    friend class TemplateBuilder;

    // Places a detached object (being built) as the last child.
    void AdoptChild(std::unique_ptr<SceneObject> in_child);
    // The owner slot holding this object (parent's children or the world's roots).
    std::vector<std::unique_ptr<SceneObject>>& OwnerList();
    void MarkAttached(bool in_attached);
    // Recomputes active-in-hierarchy below this object and sends the callbacks that follow.
    void RefreshHierarchy();
    void RefreshActiveFlags();
    void RefreshLiveComponents();
    void Attach();  // first placement in the world's tree: components may go live

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_persistent = false;
    bool m_destroyPending = false;  // Destroy asked; goes at the end of the frame
    bool m_dying = false;           // being destroyed now
    bool m_rectTransform = false;
    bool m_attached = false;
    SceneObject* m_parent = nullptr;
    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T> T* SceneObject::GetComponent() const {
    for (const std::unique_ptr<Component>& component : m_components) {
        if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out_found) const {
    for (const std::unique_ptr<Component>& component : m_components) {
        if (T* found = dynamic_cast<T*>(component.get())) out_found.push_back(found);
    }
}

template <class T> T* SceneObject::GetComponentInChildren(bool in_includeInactive) const {
    if (!in_includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const std::unique_ptr<SceneObject>& child : m_children) {
        if (T* found = child->GetComponentInChildren<T>(in_includeInactive)) return found;
    }
    return nullptr;
}

template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out_found, bool in_includeInactive) const {
    if (!in_includeInactive && !m_activeInHierarchy) return;
    GetComponents<T>(out_found);
    for (const std::unique_ptr<SceneObject>& child : m_children) {
        child->GetComponentsInChildren<T>(out_found, in_includeInactive);
    }
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* object = this; object != nullptr; object = object->m_parent) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

} // namespace engine
