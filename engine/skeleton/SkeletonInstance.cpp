/*
 * Runs a shown skeleton frame by frame and keeps the listener lists that are called during each
 * frame. Create checks the asset, builds the instance and poses it through Step, which then moves
 * the same skeleton and animation state on by one frame per call. A listener removed while its
 * list is being called is only marked with id 0, and the entry goes once the outermost call ends.
 */
#include "engine/skeleton/SkeletonInstance.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonDataAsset.h"

#include <algorithm>

namespace engine {

int SkeletonListeners::Add(Listener in_listener) {
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(in_listener));
    return id;
}

// Erasing during Invoke would shift the entries its loop indexes and could destroy the function
// that is executing, so the entry then only gets id 0. An unknown id changes nothing.
void SkeletonListeners::Remove(int in_id) {
    for (auto& [id, listener] : m_listeners) {
        if (id == in_id) id = 0;
    }
    if (m_running == 0) std::erase_if(m_listeners, [](const auto& in_entry) { return in_entry.first == 0; });
}

int SkeletonListeners::GetCount() const {
    return static_cast<int>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                          [](const auto& in_entry) { return in_entry.first != 0; }));
}

void SkeletonListeners::Invoke(Skeleton& io_skeleton) {
    ++m_running;
    // By index and only the ones present at the start: listeners may add or remove listeners.
    const std::size_t count = m_listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_listeners[i].first != 0) m_listeners[i].second(io_skeleton);
    }
    // Nested calls share the counter, so only the outermost one compacts. Real ids start at 1,
    // which leaves 0 free as the mark.
    if (--m_running == 0) std::erase_if(m_listeners, [](const auto& in_entry) { return in_entry.first == 0; });
}

SkeletonInstance::SkeletonInstance(std::shared_ptr<SkeletonDataAsset> in_asset, std::string_view in_skin)
    : m_asset(std::move(in_asset)),
      m_skeleton(m_asset->m_data),
      m_state(std::make_shared<AnimationStateData>(m_asset->m_data)) {
    if (!in_skin.empty() && !m_skeleton.SetSkin(in_skin)) {
        Log::Warning("SkeletonInstance::SkeletonInstance", "skeleton '{}' has no skin '{}'; the default skin shows",
                     m_skeleton.GetData().m_name, in_skin);
    }
    m_skeleton.SetSlotsToSetupPose();
    m_skeleton.UpdateWorldTransform();
}

std::unique_ptr<SkeletonInstance> SkeletonInstance::Create(std::shared_ptr<SkeletonDataAsset> in_asset,
                                                           std::string_view in_skin, std::string_view in_animation,
                                                           bool in_loop, const char* in_where, std::string_view in_owner) {
    if (in_asset == nullptr || in_asset->m_data == nullptr) {
        Log::Error(in_where, "'{}' has no skeleton data; it draws nothing", in_owner);
        return nullptr;
    }
    auto instance = std::make_unique<SkeletonInstance>(std::move(in_asset), in_skin);
    if (!in_animation.empty()) instance->GetAnimationState().SetAnimation(0, in_animation, in_loop);
    // A zero step applies the animation's starting pose before the first frame; no listener can be
    // registered yet.
    instance->Step(0.0f);
    return instance;
}

void SkeletonInstance::Step(float in_delta) {
    m_state.Update(in_delta);
    m_state.Apply(m_skeleton);
    m_skeleton.UpdateWorldTransform();
    if (m_updateWorld.GetCount() > 0) {
        m_updateWorld.Invoke(m_skeleton);
        m_skeleton.UpdateWorldTransform();
    }
    m_updateComplete.Invoke(m_skeleton);
    m_state.DeliverEvents();
}

} // namespace engine
