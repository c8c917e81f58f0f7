/*
 * Plays a character's animations by name, passes their completion to one handler and turns the
 * irises towards a scene object. The skeleton component is fetched through m_skeletonAnimation and
 * tested for null before use, so calls do nothing once it is gone. Track entries and skeleton
 * events hold callbacks that capture this controller, so they must be detached before it dies.
 * While eyes are tracked, one event moves the irises during the update and a second puts them back
 * when it completes.
 */
#include "character/animation/CharacterAnimationController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonInstance.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace game {

CharacterAnimationController::CharacterAnimationController(engine::SkeletonAnimation& in_skeletonAnimation, std::string in_characterName)
    : m_skeletonAnimation(&in_skeletonAnimation), m_characterName(std::move(in_characterName)) {
    // Leaves room for the dash and an animation name of up to 63 characters before the lookup text
    // has to allocate.
    m_nameScratch.reserve(m_characterName.size() + 64);
}

// Both steps remove callbacks that capture this; one left behind would call into a destroyed
// controller.
CharacterAnimationController::~CharacterAnimationController() {
    StopEyeTracking();
    ReleaseEntries();
}

const engine::Animation* CharacterAnimationController::ResolveAnimation(std::string_view in_animationName) {
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    if (skeleton == nullptr) return nullptr;
    // The character's own version wins over the shared one: for character "anna" and animation
    // "idle", "anna-idle" is tried first, then "idle". The result is null when neither exists.
    m_nameScratch.assign(m_characterName).append("-").append(in_animationName);
    if (const engine::Animation* own = skeleton->GetData().FindAnimation(m_nameScratch)) return own;
    return skeleton->GetData().FindAnimation(in_animationName);
}

engine::TrackEntry* CharacterAnimationController::PlayAnimation(std::string_view in_animationName, int in_track, bool in_loop,
                                                                bool in_queue, float in_delay) {
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    engine::AnimationState* state = anim != nullptr ? anim->GetAnimationState() : nullptr;
    const engine::Animation* animation = state != nullptr ? ResolveAnimation(in_animationName) : nullptr;
    if (animation == nullptr) {
        // The insertion succeeds just the first time a name is missing, so a caller that repeats
        // the request does not flood the log.
        if (m_reportedMissing.emplace(in_animationName).second) {
            engine::Log::Warning("CharacterAnimationController::PlayAnimation",
                                 "'{}' has no animation '{}'; the track keeps what it plays", m_characterName, in_animationName);
        }
        return nullptr;
    }
    // The delay matters just for queued animations; SetAnimation is not given it.
    engine::TrackEntry* entry =
        in_queue ? state->AddAnimation(in_track, *animation, in_loop, in_delay) : state->SetAnimation(in_track, *animation, in_loop);
    // A callback of one pointer lives inside the function object: nothing is allocated.
    if (entry != nullptr) entry->m_onComplete = [this](engine::TrackEntry& io_entry) { ForwardComplete(io_entry); };
    return entry;
}

void CharacterAnimationController::StopAnimationTrack(int in_track) {
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    if (engine::AnimationState* state = anim != nullptr ? anim->GetAnimationState() : nullptr) state->ClearTrack(in_track);
}

void CharacterAnimationController::SetSortingOrder(int in_order) {
    if (engine::SkeletonAnimation* anim = m_skeletonAnimation.Get()) anim->m_sortingOrder = in_order;
}

// ---- Completion

void CharacterAnimationController::HookAnimationComplete(CompleteHandler in_handler) { m_completeHandler = std::move(in_handler); }

// The handler is read when an animation completes, so one hooked after PlayAnimation also hears
// about entries already playing. With no handler the completion is ignored.
void CharacterAnimationController::ForwardComplete(engine::TrackEntry& io_entry) {
    if (m_completeHandler) m_completeHandler(io_entry, *this);
}

// Clears the callback on every entry reachable from a track: the current one, those queued after
// it, and for each the chain it is mixing from. With walk fading into run and jump queued, that
// visits run, walk, then jump.
void CharacterAnimationController::ReleaseEntries() {
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    engine::AnimationState* state = anim != nullptr ? anim->GetAnimationState() : nullptr;
    if (state == nullptr) return;
    for (int track = 0; track < state->GetTrackCount(); ++track) {
        for (engine::TrackEntry* entry = state->GetCurrent(track); entry != nullptr; entry = entry->GetNext()) {
            for (engine::TrackEntry* from = entry; from != nullptr; from = from->GetMixingFrom()) from->m_onComplete = nullptr;
        }
    }
}

// ---- Eye tracking

bool CharacterAnimationController::FindEyeBones(engine::Skeleton& io_skeleton) {
    m_eyeLeft = io_skeleton.FindBone("eye_left");
    m_eyeRight = io_skeleton.FindBone("eye_right");
    m_irisLeft = io_skeleton.FindBone("iris_left");
    m_irisRight = io_skeleton.FindBone("iris_right");
    // TrackEyes uses all four bones without testing them, so one missing bone refuses tracking. A
    // partial find still leaves some pointers set, and ResetIrises therefore tests each iris.
    return m_eyeLeft != nullptr && m_eyeRight != nullptr && m_irisLeft != nullptr && m_irisRight != nullptr;
}

void CharacterAnimationController::StartEyeTracking(engine::SceneObject& in_target) {
    // Drops any earlier listeners first: the two ids remember a single pair, so a second pair
    // would make the first impossible to remove.
    StopEyeTracking();
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    if (skeleton == nullptr) return;
    if (!FindEyeBones(*skeleton)) {
        engine::Log::Warning("CharacterAnimationController::StartEyeTracking", "'{}' lacks an eye or iris bone; the eyes stay still",
                             m_characterName);
        return;
    }
    m_eyeTrackingTransform = &in_target;
    m_updateWorldId = anim->GetUpdateWorld()->Add([this](engine::Skeleton& io_skeleton) { TrackEyes(io_skeleton); });
    m_updateCompleteId = anim->GetUpdateComplete()->Add([this](engine::Skeleton&) { ResetIrises(); });
}

void CharacterAnimationController::StopEyeTracking() {
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    // An id of 0 means no listeners are attached, which makes repeated calls harmless.
    if (anim != nullptr && m_updateWorldId != 0) {
        anim->GetUpdateWorld()->Remove(m_updateWorldId);
        anim->GetUpdateComplete()->Remove(m_updateCompleteId);
        // The completion listener has just been removed, so the irises are put back here or they
        // would keep their last offset.
        ResetIrises();
    }
    m_updateWorldId = 0;
    m_updateCompleteId = 0;
    m_eyeTrackingTransform.Reset();
}

void CharacterAnimationController::TrackEyes(engine::Skeleton& io_skeleton) {
    engine::SceneObject* target = m_eyeTrackingTransform.Get();
    engine::SkeletonAnimation* anim = m_skeletonAnimation.Get();
    if (target == nullptr || anim == nullptr) {
        StopEyeTracking();
        return;
    }
    (void)io_skeleton;
    // Skeleton space is the skeleton object's local space.
    const glm::vec3 local = anim->GetTransform().InverseTransformPoint(target->GetTransform().GetPosition());
    // Measuring from the midpoint between the eyes gives both irises the same offset, so they move
    // in parallel.
    const glm::vec2 middle = (m_eyeLeft->GetWorldPosition() + m_eyeRight->GetWorldPosition()) * 0.5f;
    glm::vec2 offset = glm::vec2(local) - middle;
    const float length = glm::length(offset);
    // Shortens a long offset to the limit and keeps its direction: with a limit of 5, (6, 8) has
    // length 10 and becomes (3, 4). A target nearer than the limit moves the irises by its true
    // offset.
    if (length > k_maxIrisOffset) offset *= k_maxIrisOffset / length;
    for (engine::Bone* iris : {m_irisLeft, m_irisRight}) {
        // The offset is added to the bone data's position, not to the current one, so it does not
        // build up from update to update.
        iris->SetLocalPosition(glm::vec2(iris->GetData().m_x, iris->GetData().m_y) + offset);
    }
}

// Puts the irises back to the position in their bone data, both after each tracked update and when
// tracking stops.
void CharacterAnimationController::ResetIrises() {
    for (engine::Bone* iris : {m_irisLeft, m_irisRight}) {
        if (iris != nullptr) iris->SetLocalPosition({iris->GetData().m_x, iris->GetData().m_y});
    }
}

} // namespace game
