/*
 * Keeps pointers to the animated components and steps them from the ANIMATE handler that the
 * constructor adds to the world. Removal during a step only clears the slot, so the loop's indices
 * stay valid; Advance drops the cleared slots once the loop ends.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(World& in_world) : m_world(in_world) {
    m_entries.reserve(64);
    m_world.AddStageHandler(World::Stage::ANIMATE, [this] { Advance(); });
}

void AnimationSystem::Add(IAnimated& in_animated) {
    if (std::find(m_entries.begin(), m_entries.end(), &in_animated) == m_entries.end()) m_entries.push_back(&in_animated);
}

void AnimationSystem::Remove(IAnimated& in_animated) {
    auto found = std::find(m_entries.begin(), m_entries.end(), &in_animated);
    if (found == m_entries.end()) return;
    if (m_advancing) {
        *found = nullptr;
    } else {
        m_entries.erase(found);
    }
}

void AnimationSystem::Advance() {
    const float delta = m_world.GetClock().GetDeltaTime();
    const float unscaled = m_world.GetClock().GetUnscaledDeltaTime();
    m_advancing = true;
    const std::size_t count = m_entries.size();
    // Goes by index, since an Add from inside Animate may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i] != nullptr) m_entries[i]->Animate(delta, unscaled);
    }
    m_advancing = false;
    std::erase(m_entries, nullptr);
}

} // namespace engine
