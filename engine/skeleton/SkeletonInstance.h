#pragma once
// One shown skeleton as both skeleton components run it: the live Skeleton, its animation
// state and the per-frame order apply -> world transforms -> UpdateWorld listeners (which may
// change bone locals) -> world transforms again -> UpdateComplete listeners -> the animation
// state's callbacks. Owned by SkeletonAnimation or SkeletonGraphic. Main thread.

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <deque>
#include <vector>

namespace engine {

struct SkeletonDataAsset;

// Listeners called every frame; add and remove are safe while it runs, and calling it
// allocates nothing.
class SkeletonListeners {
public:
    using Listener = std::function<void(Skeleton&)>;
    int Add(Listener in_listener);
    void Remove(int in_id);
    void Invoke(Skeleton& io_skeleton);
    int GetCount() const;

private:
    std::deque<std::pair<int, Listener>> m_listeners;  // stable while called; removed ones keep id 0 until compacted
    int m_nextId = 1;
    int m_running = 0;
};

class SkeletonInstance {
public:
    // in_asset must hold data. in_skin: the initial skin (empty: the default one).
    SkeletonInstance(std::shared_ptr<SkeletonDataAsset> in_asset, std::string_view in_skin);
    // What the skeleton components start with: the skin, and in_animation looping or not on
    // track 0 when named, posed once. Null, logged for in_where and in_owner, without data.
    static std::unique_ptr<SkeletonInstance> Create(std::shared_ptr<SkeletonDataAsset> in_asset, std::string_view in_skin,
                                                    std::string_view in_animation, bool in_loop, const char* in_where,
                                                    std::string_view in_owner);

    const std::shared_ptr<SkeletonDataAsset>& GetAsset() const { return m_asset; }
    Skeleton& GetSkeleton() { return m_skeleton; }
    AnimationState& GetAnimationState() { return m_state; }

    // One frame of in_delta seconds (0: pose again without advancing).
    void Step(float in_delta);

    SkeletonListeners m_updateWorld;
    SkeletonListeners m_updateComplete;

private:
    std::shared_ptr<SkeletonDataAsset> m_asset;
    Skeleton m_skeleton;
    AnimationState m_state;
};

} // namespace engine
