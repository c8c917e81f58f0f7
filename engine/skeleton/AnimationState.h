#pragma once
// Plays animations of one skeleton on tracks. Each track has a current entry and a queue:
// SetAnimation replaces the current entry at once (cross-fading from the pose it had, over
// the mix duration of that pair of animations, else the default), AddAnimation queues after
// the current one ends (plus a delay). Higher tracks are applied over lower ones.
//
// Callbacks (Start, Interrupt, End, Complete, Event) are queued while the state updates and
// applies, and delivered by DeliverEvents, which the skeleton components call once the frame's
// pose is done; an entry is never reported after its End. Entries come from a pool and are
// reused after their End was delivered: keep a TrackEntry* only until then.
// Owned by a skeleton component (or a test) with its Skeleton. Main thread.

#include "engine/core/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Animation;
class Skeleton;
class SkeletonData;
struct Event;

// Mix durations per pair of animations, with a default. Shared by a state.
class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> in_data) : m_data(std::move(in_data)) {}
    const SkeletonData& GetSkeletonData() const { return *m_data; }
    float m_defaultMix = 0.0f;
    // False when either animation is unknown.
    bool SetMix(std::string_view in_from, std::string_view in_to, float in_duration);
    float GetMix(const Animation* in_from, const Animation* in_to) const;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::map<std::pair<const Animation*, const Animation*>, float> m_mixes;
};

class TrackEntry {
public:
    using Callback = std::function<void(TrackEntry&)>;
    using EventCallback = std::function<void(TrackEntry&, const Event&)>;

    const Animation& GetAnimation() const { return *m_animation; }
    int GetTrackIndex() const { return m_track; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool in_loop) { m_loop = in_loop; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float in_scale) { m_timeScale = in_scale; }
    float GetMixDuration() const { return m_mixDuration; }
    void SetMixDuration(float in_seconds) { m_mixDuration = in_seconds; }
    float GetMixTime() const { return m_mixTime; }
    // Seconds this entry has played (negative while a queued delay runs).
    float GetTrackTime() const { return m_trackTime; }
    void SetTrackTime(float in_seconds) { m_trackTime = in_seconds; }
    // The part of the animation played: from start to end (default: all of it).
    float GetAnimationStart() const { return m_animationStart; }
    void SetAnimationStart(float in_seconds) { m_animationStart = in_seconds; }
    float GetAnimationEnd() const { return m_animationEnd; }
    void SetAnimationEnd(float in_seconds) { m_animationEnd = in_seconds; }
    // The animation time shown: start + track time, wrapped when looping, held at the end.
    float GetAnimationTime() const;
    // The entry queued after this one, or null.
    TrackEntry* GetNext() const { return m_next; }
    // The entry this one is cross-fading from, or null.
    TrackEntry* GetMixingFrom() const { return m_mixingFrom; }
    // True once the animation reached its end at least once.
    bool IsComplete() const { return m_trackTime >= m_animationEnd - m_animationStart; }

    // Per-entry callbacks, called after the state's own.
    Callback m_onStart, m_onInterrupt, m_onEnd, m_onComplete;
    EventCallback m_onEvent;

private:
    friend class AnimationState;
    void Reset();

    const Animation* m_animation = nullptr;
    TrackEntry* m_next = nullptr;
    TrackEntry* m_mixingFrom = nullptr;
    int m_track = 0;
    bool m_loop = false;
    bool m_ended = false;
    bool m_disposed = false;
    float m_timeScale = 1.0f;
    float m_delay = 0.0f;            // track time of the previous entry at which this one starts
    float m_trackTime = 0.0f;
    float m_lastTime = -1.0f;        // animation time at the previous apply (-1 before the first)
    float m_animationStart = 0.0f;
    float m_animationEnd = 0.0f;
    float m_mixTime = 0.0f;
    float m_mixDuration = 0.0f;
    int m_completions = 0;           // loops completed (Complete is sent once per loop)
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<AnimationStateData> in_data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData& GetData() { return *m_data; }
    float m_timeScale = 1.0f;

    // The new entry, or null (logged) when the skeleton has no animation of that name.
    TrackEntry* SetAnimation(int in_track, std::string_view in_name, bool in_loop);
    TrackEntry* SetAnimation(int in_track, const Animation& in_animation, bool in_loop);
    // Queued after the track's last entry ends, plus in_delay seconds (at once on an empty track,
    // after in_delay).
    TrackEntry* AddAnimation(int in_track, std::string_view in_name, bool in_loop, float in_delay);
    TrackEntry* AddAnimation(int in_track, const Animation& in_animation, bool in_loop, float in_delay);
    // Mixes the track out to the setup pose over in_mixDuration.
    TrackEntry* SetEmptyAnimation(int in_track, float in_mixDuration);
    TrackEntry* AddEmptyAnimation(int in_track, float in_mixDuration, float in_delay);
    // Ends the track's entries (the pose stays where it is).
    void ClearTrack(int in_track);
    void ClearTracks();
    // The current entry of a track, or null.
    TrackEntry* GetCurrent(int in_track) const;
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }

    // Advances every entry by in_delta x the state's time scale x the entry's; starts queued
    // entries that are due and ends finished cross-fades.
    void Update(float in_delta);
    // Poses the skeleton (local transforms; the caller computes world transforms).
    void Apply(Skeleton& io_skeleton);
    // Delivers the queued callbacks, in the order they happened, then recycles ended entries.
    // Callbacks may call SetAnimation and the like; what they cause is delivered too.
    void DeliverEvents();

    // The state's callbacks, for every entry.
    Signal<TrackEntry&> m_start, m_interrupt, m_end, m_complete;
    Signal<TrackEntry&, const Event&> m_event;

private:
    enum class Kind { START, INTERRUPT, END, COMPLETE, EVENT };
    struct Queued {
        Kind m_kind;
        TrackEntry* m_entry;
        const Event* m_event;
    };

    TrackEntry* NewEntry(int in_track, const Animation& in_animation, bool in_loop, TrackEntry* in_last);
    void SetCurrent(int in_track, TrackEntry* in_entry, bool in_interrupt);
    void EndEntry(TrackEntry* in_entry);
    void DisposeQueue(TrackEntry* in_entry);
    void UpdateEntry(TrackEntry& io_entry, float in_delta);
    void QueueComplete(TrackEntry& io_entry);
    void ApplyChain(TrackEntry& io_entry, Skeleton& io_skeleton, float in_alpha, const Animation* in_mixingTo,
                    float in_mixingToAlpha, bool in_reset);
    TrackEntry*& Track(int in_track);

    std::shared_ptr<AnimationStateData> m_data;
    std::vector<TrackEntry*> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_entries;   // every entry ever made (the pool)
    std::vector<TrackEntry*> m_free;
    std::vector<TrackEntry*> m_ended;                     // recycled after delivery
    std::vector<Queued> m_queue;
    std::vector<const Event*> m_eventScratch;
    std::vector<const Animation*> m_resetPending;         // mixed out since the last apply
    std::unique_ptr<Animation> m_empty;                   // what SetEmptyAnimation plays
    bool m_delivering = false;
};

} // namespace engine
