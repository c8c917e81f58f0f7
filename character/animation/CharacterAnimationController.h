#pragma once
// Drives one avatar's skeleton: plays animations by name, preferring the character's own
// variant ("<name>-<animation>") over the shared one, forwards track completions to whoever
// hooked them (the scene's animation service), and turns the irises toward an eye target
// during the frame being drawn. Made and owned by its avatar; lives as long as it. Main thread.

#include "engine/core/Ref.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Animation;
class Bone;
class SceneObject;
class Skeleton;
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

namespace game {

class CharacterAnimationController {
public:
    static constexpr int k_bodyTrack = 0;
    static constexpr float k_maxIrisOffset = 0.1f;  // skeleton units
    using CompleteHandler = std::function<void(engine::TrackEntry&, CharacterAnimationController&)>;

    CharacterAnimationController(engine::SkeletonAnimation& in_skeletonAnimation, std::string in_characterName);
    ~CharacterAnimationController();
    CharacterAnimationController(const CharacterAnimationController&) = delete;
    CharacterAnimationController& operator=(const CharacterAnimationController&) = delete;

    // Sets (or, with in_queue, queues after in_delay) the animation on the track. Null, logged
    // once per name, when the skeleton has neither variant; the track is left as it is.
    engine::TrackEntry* PlayAnimation(std::string_view in_animationName, int in_track, bool in_loop, bool in_queue, float in_delay);
    void StopAnimationTrack(int in_track);
    // The animation the skeleton would play for in_animationName; null when it has none.
    const engine::Animation* ResolveAnimation(std::string_view in_animationName);

    // The irises follow in_target's world position from the next frame on.
    void StartEyeTracking(engine::SceneObject& in_target);
    // Unhooks the bone callbacks, forgets the target and puts the irises back.
    void StopEyeTracking();
    bool IsEyeTracking() const { return m_updateWorldId != 0; }

    // Completions of the entries this controller plays go to in_handler until
    // UnhookAnimationComplete.
    void HookAnimationComplete(CompleteHandler in_handler);
    void UnhookAnimationComplete() { m_completeHandler = nullptr; }
    bool IsCompleteHooked() const { return m_completeHandler != nullptr; }

    void SetSortingOrder(int in_order);
    engine::SkeletonAnimation* GetAnimation() const { return m_skeletonAnimation.Get(); }

private:
    void TrackEyes(engine::Skeleton& io_skeleton);
    void ResetIrises();
    bool FindEyeBones(engine::Skeleton& io_skeleton);
    void ForwardComplete(engine::TrackEntry& io_entry);
    // Entries outlive this controller in the skeleton's state: they stop calling back.
    void ReleaseEntries();

    engine::Ref<engine::SkeletonAnimation> m_skeletonAnimation;
    std::string m_characterName;
    engine::Ref<engine::SceneObject> m_eyeTrackingTransform;
    CompleteHandler m_completeHandler;
    std::string m_nameScratch;  // "<name>-<animation>", reused
    int m_updateWorldId = 0;
    int m_updateCompleteId = 0;
    // Bones of the live skeleton, found when tracking starts (the skeleton outlives neither).
    engine::Bone* m_eyeLeft = nullptr;
    engine::Bone* m_eyeRight = nullptr;
    engine::Bone* m_irisLeft = nullptr;
    engine::Bone* m_irisRight = nullptr;
    std::set<std::string, std::less<>> m_reportedMissing;
};

} // namespace game
