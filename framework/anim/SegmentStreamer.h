#pragma once
// Streaming of a track divided into numbered segments. SegmentStreamer keeps the set counted as
// loaded: around a focused segment it loads a window of neighbours and unloads what falls out of
// it. SegmentContentStreamer turns those decisions into loading and unloading of the segments'
// visuals, which a subclass makes under the "SegmentContainer" object. Plain objects, owned by
// whoever streams the track. Main thread only.

#include "engine/core/Ref.h"
#include "framework/core/MessageHandler.h"

#include <climits>
#include <deque>
#include <memory>
#include <set>

namespace engine {
class SceneObject;
class Transform;
}

namespace game {

class SegmentStreamer {
public:
    void SetMaximumNumberSegments(int in_maximum) { m_maximumSegmentNumber = in_maximum; }
    void SetMaximumForwardNeighbours(int in_distance) { m_maxNeighborDistanceForward = in_distance; }
    void SetMaximumBackwardsNeighbours(int in_distance) { m_maxNeighborDistanceBack = in_distance; }

    // 0 <= in_index <= the maximum.
    bool IsValidSegment(int in_index) const { return in_index >= 0 && in_index <= m_maximumSegmentNumber; }
    bool IsSegmentLoaded(int in_index) const { return m_loaded.contains(in_index); }
    // Within the window of back and forward distances around in_focus.
    bool IsNeighbourSegment(int in_index, int in_focus) const;
    // Focuses on in_index: out_toLoad gets the window's valid segments not yet loaded (ascending,
    // now counted as loaded), out_toUnload the loaded ones outside it (ascending, now forgotten).
    void RegisterSegmentForLoad(int in_index, std::deque<int>& out_toLoad, std::deque<int>& out_toUnload);
    // The loaded segments outside the window around in_focus, ascending.
    std::deque<int> FindExtraneousNeighbours(int in_focus) const;
    // Forgets the segments of in_queue.
    void UnloadSegments(const std::deque<int>& in_queue);
    // Queues every loaded segment (ascending) and forgets them all.
    void ClearAllSegments(std::deque<int>& out_toUnload);
    // Forgets every segment.
    void CleanUp() { m_loaded.clear(); }

private:
    std::set<int> m_loaded;
    int m_maximumSegmentNumber = INT_MAX;
    int m_maxNeighborDistanceForward = 1;
    int m_maxNeighborDistanceBack = 1;
};

class SegmentContentStreamer {
public:
    static constexpr const char* k_segmentContainerName = "SegmentContainer";

    // Makes the "SegmentContainer" object in the running World. The window's distances are read
    // from ForwardNeighbours and BackwardsNeighbours at the first streaming call, once the
    // subclass exists (a base constructor cannot ask it).
    SegmentContentStreamer();
    virtual ~SegmentContentStreamer() = default;
    SegmentContentStreamer(const SegmentContentStreamer&) = delete;
    SegmentContentStreamer& operator=(const SegmentContentStreamer&) = delete;

    // Loads the window around in_index, then unloads what fell out of it.
    void UpdateStreaming(int in_index);
    // Unloads every loaded segment.
    void ClearTrackVisuals();
    // OnSegmentContentDispose, then the message handler drops every subscription.
    void Dispose();

protected:
    virtual void LoadSegmentVisualObject(int in_segmentIndex) = 0;
    virtual void OnSegmentContentDispose() {}
    virtual void UnloadSegmentVisuals(int in_segmentIndex) = 0;
    virtual int ForwardNeighbours() const = 0;
    virtual int BackwardsNeighbours() const = 0;

    // The parent meant for the visuals; null once the container is gone.
    engine::Transform* GetSegmentContainer() const;
    SegmentStreamer& GetSegmentStreamer() { return m_segmentStreamer; }
    MessageHandler& GetMessageHandler() { return *m_messageHandler; }

private:
    void ReadDistances();

    std::unique_ptr<MessageHandler> m_messageHandler;
    engine::Ref<engine::SceneObject> m_segmentContainer;
    SegmentStreamer m_segmentStreamer;
    std::deque<int> m_toBeLoaded;
    std::deque<int> m_toBeUnloaded;
    bool m_distancesRead = false;
};

} // namespace game
