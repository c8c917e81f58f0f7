/*
 * Ties a component to its object's state: SetEnabled here and the object's hierarchy refreshes
 * both end in RefreshLive, which compares the wanted state with m_live and sends callbacks only
 * for a difference.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return m_object->GetTransform(); }

World& Component::GetWorld() const { return m_object->GetWorld(); }

void Component::SetEnabled(bool in_enabled) {
    if (m_enabled == in_enabled) return;
    m_enabled = in_enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    if (m_object == nullptr || !m_attached) return;
    const bool active = m_object->IsActiveInHierarchy();
    // OnCreate comes with the first activation of the object, enabled or not.
    if (active && !m_created) {
        m_created = true;
        OnCreate();
    }
    // Asks the object again, since OnCreate may have switched it off. Each flag is set before its
    // callback, so a nested call does not repeat it.
    const bool live = m_created && m_enabled && m_object->IsActiveInHierarchy() && !m_dying;
    if (live != m_live) m_object->GetWorld().NoteStructureChanged();
    if (live && !m_live) {
        m_live = true;
        if (!m_started && !m_startQueued) {
            m_startQueued = true;
            m_object->GetWorld().QueueFirstFrame(*this);
        }
        OnEnabled();
    } else if (!live && m_live) {
        m_live = false;
        OnDisabled();
    }
}

} // namespace engine
