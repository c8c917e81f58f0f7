/*
 * Keeps the active state of the object tree and passes changes on to components. A change runs in
 * two passes over the subtree: first the active-in-hierarchy flags, then RefreshLive on the
 * components. Nothing goes live until Attach has marked the subtree as part of the world.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(World& in_world, std::string in_name, bool in_rectTransform)
    : m_world(&in_world), m_name(std::move(in_name)), m_rectTransform(in_rectTransform),
      m_transform(in_rectTransform ? std::make_unique<RectTransform>(*this) : std::make_unique<Transform>(*this)) {}

// Children and components go with their object; the world has sent their callbacks already.
SceneObject::~SceneObject() {
    // Cleared by hand to delete children before this object's components; the implicit member
    // order would be the reverse.
    m_children.clear();
    m_components.clear();
}

void SceneObject::SetActive(bool in_active) {
    if (m_activeSelf == in_active) return;
    m_activeSelf = in_active;
    m_world->NoteStructureChanged();
    RefreshHierarchy();
}

// Flags of the whole subtree first, callbacks after: a component created with its object's
// activation already sees which of its descendants are active.
void SceneObject::RefreshHierarchy() {
    RefreshActiveFlags();
    RefreshLiveComponents();
}

void SceneObject::RefreshActiveFlags() {
    const bool parentActive = m_parent == nullptr || m_parent->m_activeInHierarchy;
    // Reads the parent's flag, so parents must be computed before their children. An object still
    // being built is not attached and counts as inactive.
    m_activeInHierarchy = m_attached && m_activeSelf && parentActive && !m_dying;
    for (std::unique_ptr<SceneObject>& child : m_children) child->RefreshActiveFlags();
}

void SceneObject::RefreshLiveComponents() {
    // Indices, not iterators: callbacks may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->RefreshLive();
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshLiveComponents();
}

void SceneObject::MarkAttached(bool in_attached) {
    m_attached = in_attached;
    for (std::unique_ptr<Component>& component : m_components) component->m_attached = in_attached;
    for (std::unique_ptr<SceneObject>& child : m_children) child->MarkAttached(in_attached);
}

void SceneObject::Attach() {
    // Has to precede the refresh, because RefreshLive ignores components that are not attached.
    MarkAttached(true);
    RefreshHierarchy();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> in_component) {
    ENGINE_CHECK_OR_RETURN(in_component != nullptr, "SceneObject::AddComponent", nullptr);
    Component* component = in_component.get();
    component->m_object = this;
    // Copied before RefreshLive: on a detached object that call then does nothing, and OnCreate
    // waits for Attach.
    component->m_attached = m_attached;
    m_components.push_back(std::move(in_component));
    component->RefreshLive();
    return component;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> in_child) {
    // Only links the child in; it neither attaches it nor sends callbacks.
    in_child->m_parent = this;
    in_child->m_transform->MarkWorldDirty();
    m_children.push_back(std::move(in_child));
    m_world->NoteStructureChanged();
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::OwnerList() {
    // Chosen by m_parent, so code that moves an object must fetch the list before changing the
    // parent.
    if (m_parent != nullptr) return m_parent->m_children;
    return m_world->RootListOf(*this);
}

} // namespace engine
