/*
 * Drives one SkeletonAnimation found below the component's object. The first frame initialises it,
 * sets the mix times and subscribes to its events; later frames switch the looping track 0 on a
 * mouse press, while the listener plays on track 1. All of them reach the skeleton through
 * m_skeleton, which stays empty if the first frame fails.
 */
#include "engine/testscene/SkeletonViewerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

void SkeletonViewerMono::DescribeFields(FieldList<SkeletonViewerMono>& out_fields) {
    out_fields.Add("m_firstAnimation", &SkeletonViewerMono::m_firstAnimation)
        .Add("m_secondAnimation", &SkeletonViewerMono::m_secondAnimation)
        .Add("m_eventAnimation", &SkeletonViewerMono::m_eventAnimation)
        .Add("m_eventName", &SkeletonViewerMono::m_eventName)
        .Add("m_mixDuration", &SkeletonViewerMono::m_mixDuration);
}

void SkeletonViewerMono::OnFirstFrame() {
    SkeletonAnimation* skeleton = GetComponentInChildren<SkeletonAnimation>();
    if (skeleton == nullptr || !skeleton->Initialize(false)) {
        Log::Error("SkeletonViewerMono::OnFirstFrame", "no skeleton below '{}'; the viewer shows nothing", GetObject().GetName());
        return;
    }
    m_skeleton = skeleton;
    AnimationState& state = *skeleton->GetAnimationState();
    state.GetData().m_defaultMix = m_mixDuration;
    // A repeated event can start this animation while it is still playing; the zero mix makes it
    // restart without blending into itself.
    state.GetData().SetMix(m_eventAnimation, m_eventAnimation, 0.0f);
    state.SetAnimation(0, m_firstAnimation, true);
    // The listener captures this, so its id is kept for OnDestroyed to remove it.
    m_eventListener = state.m_event.AddListener([this](TrackEntry&, const Event& in_event) {
        SkeletonAnimation* shown = m_skeleton.Get();
        // An event carries an index into the skeleton data's event list; the name is looked up
        // there.
        if (shown == nullptr || shown->GetSkeleton()->GetData().m_events[in_event.m_data].m_name != m_eventName) return;
        shown->GetAnimationState()->SetAnimation(1, m_eventAnimation, false);
    });
}

void SkeletonViewerMono::OnFrame() {
    SkeletonAnimation* skeleton = m_skeleton.Get();
    const Input* input = Input::Current();
    if (skeleton == nullptr || input == nullptr || !input->GetMouseButtonDown(0)) return;
    m_second = !m_second;
    skeleton->GetAnimationState()->SetAnimation(0, m_second ? m_secondAnimation : m_firstAnimation, true);
}

void SkeletonViewerMono::OnDestroyed() {
    // The skeleton may already be gone, or never have been found; then there is no listener to
    // remove.
    if (SkeletonAnimation* skeleton = m_skeleton.Get(); skeleton != nullptr && skeleton->GetAnimationState() != nullptr) {
        skeleton->GetAnimationState()->m_event.RemoveListener(m_eventListener);
    }
}


} // namespace engine
