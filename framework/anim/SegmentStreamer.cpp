/*
 * Keeps a sliding window of segments loaded around a focus index. One class does the bookkeeping,
 * holding the set of loaded indices and working out which to add and drop; the other carries those
 * two lists out on the visuals. The set changes before the visuals do, so both lists must be
 * carried out in full to keep the two in step.
 */
#include "framework/anim/SegmentStreamer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

// ---------------------------------------------------------------------------------------------
// SegmentStreamer

bool SegmentStreamer::IsNeighbourSegment(int in_index, int in_focus) const {
    // In 64 bits: a focus near the int limits must not overflow the window's ends.
    const long long focus = in_focus;
    return in_index >= focus - m_maxNeighborDistanceBack && in_index <= focus + m_maxNeighborDistanceForward;
}

void SegmentStreamer::RegisterSegmentForLoad(int in_index, std::deque<int>& out_toLoad, std::deque<int>& out_toUnload) {
    out_toLoad.clear();
    out_toUnload.clear();
    const long long first = static_cast<long long>(in_index) - m_maxNeighborDistanceBack;
    const long long last = static_cast<long long>(in_index) + m_maxNeighborDistanceForward;
    // The window is cut to 0..m_maximumSegmentNumber, both ends included. With 1 back, 2 forward
    // and a maximum of 10, focus 5 holds 4 to 7; moving to 6 loads 8 and unloads 4.
    for (long long s = std::max(first, 0LL); s <= std::min<long long>(last, m_maximumSegmentNumber); ++s) {
        const int segment = static_cast<int>(s);
        // insert().second is true only for an index not held yet, so a segment already loaded
        // isn't listed again.
        if (m_loaded.insert(segment).second) out_toLoad.push_back(segment);
    }
    out_toUnload = FindExtraneousNeighbours(in_index);
    UnloadSegments(out_toUnload);
}

std::deque<int> SegmentStreamer::FindExtraneousNeighbours(int in_focus) const {
    std::deque<int> extraneous;
    for (int segment : m_loaded) {
        // Collected here and erased afterwards, as erasing from m_loaded inside this loop would
        // invalidate its iterator.
        if (!IsNeighbourSegment(segment, in_focus)) extraneous.push_back(segment);
    }
    return extraneous;
}

void SegmentStreamer::UnloadSegments(const std::deque<int>& in_queue) {
    for (int segment : in_queue) m_loaded.erase(segment);
}

void SegmentStreamer::ClearAllSegments(std::deque<int>& out_toUnload) {
    out_toUnload.assign(m_loaded.begin(), m_loaded.end());
    m_loaded.clear();
}

// ---------------------------------------------------------------------------------------------
// SegmentContentStreamer

SegmentContentStreamer::SegmentContentStreamer() : m_messageHandler(std::make_unique<MessageHandler>("TrackContentStreamer", false)) {
    // Without a current world the container stays unset and GetSegmentContainer() returns null.
    if (engine::World* world = engine::World::Current()) m_segmentContainer = &world->CreateObject(k_segmentContainerName);
}

engine::Transform* SegmentContentStreamer::GetSegmentContainer() const {
    engine::SceneObject* container = m_segmentContainer.Get();
    return container != nullptr ? &container->GetTransform() : nullptr;
}

void SegmentContentStreamer::ReadDistances() {
    // The distances are fetched once, at the first streaming update; later changes to them aren't
    // picked up.
    if (m_distancesRead) return;
    m_distancesRead = true;
    m_segmentStreamer.SetMaximumBackwardsNeighbours(BackwardsNeighbours());
    m_segmentStreamer.SetMaximumForwardNeighbours(ForwardNeighbours());
}

void SegmentContentStreamer::UpdateStreaming(int in_index) {
    ReadDistances();
    m_segmentStreamer.RegisterSegmentForLoad(in_index, m_toBeLoaded, m_toBeUnloaded);
    for (int segment : m_toBeLoaded) LoadSegmentVisualObject(segment);
    for (int segment : m_toBeUnloaded) UnloadSegmentVisuals(segment);
}

void SegmentContentStreamer::ClearTrackVisuals() {
    m_segmentStreamer.ClearAllSegments(m_toBeUnloaded);
    for (int segment : m_toBeUnloaded) UnloadSegmentVisuals(segment);
}

void SegmentContentStreamer::Dispose() {
    // The hook runs first, while the message subscriptions still stand.
    OnSegmentContentDispose();
    m_messageHandler->UnsubscribeFromAllMessages();
}

} // namespace game
