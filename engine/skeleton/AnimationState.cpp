/*
 * Plays animations on numbered tracks, with queued followers and timed mixes between them. Update
 * advances the clocks, starts queued entries and ends finished mixes; Apply poses the skeleton
 * from the lowest track up and records events; DeliverEvents then runs the callbacks. The steps
 * communicate through m_queue, so no callback runs in the middle of updating or posing. Entries
 * come from a pool: an ended one waits in m_ended until delivery and is then reset for reuse, so
 * callers must not keep its pointer beyond the end callback.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/core/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------------
// AnimationStateData

bool AnimationStateData::SetMix(std::string_view in_from, std::string_view in_to, float in_duration) {
    const Animation* from = m_data->FindAnimation(in_from);
    const Animation* to = m_data->FindAnimation(in_to);
    if (from == nullptr || to == nullptr) {
        Log::Warning("AnimationStateData::SetMix", "no animation '{}' or '{}'; mix not set", in_from, in_to);
        return false;
    }
    // The pair is ordered, so a mix from A to B says nothing about B to A. Setting a pair again
    // replaces its duration.
    m_mixes[{from, to}] = in_duration;
    return true;
}

float AnimationStateData::GetMix(const Animation* in_from, const Animation* in_to) const {
    auto found = m_mixes.find({in_from, in_to});
    return found != m_mixes.end() ? found->second : m_defaultMix;
}

// ---------------------------------------------------------------------------------------------
// TrackEntry

float TrackEntry::GetAnimationTime() const {
    // Maps the ever-growing track time into the played section. With start 1, end 3 and 5 seconds
    // played, a looping entry is at 1 + fmod(5, 2) = 2, while one that does not loop holds at 3.
    const float duration = m_animationEnd - m_animationStart;
    const float played = std::max(m_trackTime, 0.0f);
    if (m_loop && duration > 0.0f) return m_animationStart + std::fmod(played, duration);
    return m_animationStart + std::min(played, std::max(duration, 0.0f));
}

// Assigning a fresh entry also drops the callbacks and links, so a recycled entry carries nothing
// over from its last use.
void TrackEntry::Reset() { *this = TrackEntry(); }

// ---------------------------------------------------------------------------------------------
// AnimationState

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> in_data)
    : m_data(std::move(in_data)), m_empty(std::make_unique<Animation>()) {
    // Entries point at this one shared animation. It has no timelines and no duration, so it poses
    // nothing itself and only gives a mix something to lead to.
    m_empty->m_name = "<empty>";
}

AnimationState::~AnimationState() = default;

// Grows the list on demand; the index must not be negative. The reference points into m_tracks, so
// a later call that grows the list invalidates it.
TrackEntry*& AnimationState::Track(int in_track) {
    if (in_track >= static_cast<int>(m_tracks.size())) m_tracks.resize(in_track + 1, nullptr);
    return m_tracks[in_track];
}

TrackEntry* AnimationState::GetCurrent(int in_track) const {
    return in_track >= 0 && in_track < static_cast<int>(m_tracks.size()) ? m_tracks[in_track] : nullptr;
}

// Takes an entry from the free list before making a new one. m_entries owns them through pointers,
// so an entry's address stays valid when that vector grows. Only fields that differ from a reset
// entry are set here.
TrackEntry* AnimationState::NewEntry(int in_track, const Animation& in_animation, bool in_loop, TrackEntry* in_last) {
    TrackEntry* entry = nullptr;
    if (!m_free.empty()) {
        entry = m_free.back();
        m_free.pop_back();
    } else {
        entry = m_entries.emplace_back(std::make_unique<TrackEntry>()).get();
    }
    entry->m_animation = &in_animation;
    entry->m_track = in_track;
    entry->m_loop = in_loop;
    entry->m_animationEnd = in_animation.m_duration;
    // The mix depends on the entry this one will follow: the current one when interrupting, the
    // last queued one when adding.
    entry->m_mixDuration = in_last != nullptr ? m_data->GetMix(&in_last->GetAnimation(), &in_animation) : 0.0f;
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int in_track, std::string_view in_name, bool in_loop) {
    const Animation* animation = m_data->GetSkeletonData().FindAnimation(in_name);
    if (animation == nullptr) {
        Log::Error("AnimationState::SetAnimation", "no animation '{}' in skeleton '{}'; track {} unchanged", in_name,
                   m_data->GetSkeletonData().m_name, in_track);
        return nullptr;
    }
    return SetAnimation(in_track, *animation, in_loop);
}

TrackEntry* AnimationState::SetAnimation(int in_track, const Animation& in_animation, bool in_loop) {
    if (in_track < 0) return nullptr;
    TrackEntry* current = Track(in_track);
    if (current != nullptr) {
        // Whatever was queued was timed to follow the interrupted entry, so it goes with it.
        DisposeQueue(current->m_next);
        current->m_next = nullptr;
    }
    // Must precede SetCurrent, since the mix duration is looked up from the entry still playing.
    TrackEntry* entry = NewEntry(in_track, in_animation, in_loop, current);
    SetCurrent(in_track, entry, true);
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int in_track, std::string_view in_name, bool in_loop, float in_delay) {
    const Animation* animation = m_data->GetSkeletonData().FindAnimation(in_name);
    if (animation == nullptr) {
        Log::Error("AnimationState::AddAnimation", "no animation '{}' in skeleton '{}'; nothing queued", in_name,
                   m_data->GetSkeletonData().m_name);
        return nullptr;
    }
    return AddAnimation(in_track, *animation, in_loop, in_delay);
}

TrackEntry* AnimationState::AddAnimation(int in_track, const Animation& in_animation, bool in_loop, float in_delay) {
    if (in_track < 0) return nullptr;
    TrackEntry* current = Track(in_track);
    if (current == nullptr) {
        TrackEntry* entry = NewEntry(in_track, in_animation, in_loop, nullptr);
        SetCurrent(in_track, entry, false);
        // The delay becomes negative track time: with a delay of 0.5 the entry starts at -0.5, and
        // ApplyChain poses nothing for it until the time reaches 0.
        entry->m_trackTime = -std::max(in_delay, 0.0f);
        return entry;
    }
    TrackEntry* last = current;
    while (last->m_next != nullptr) last = last->m_next;
    TrackEntry* entry = NewEntry(in_track, in_animation, in_loop, last);
    last->m_next = entry;
    // The last entry ends at its animation's end; a looping one at the end of its running loop.
    const float duration = last->m_animationEnd - last->m_animationStart;
    float end = std::max(duration, 0.0f);
    if (last->m_loop && duration > 0.0f) {
        const float played = last == current ? std::max(last->m_trackTime, 0.0f) : 0.0f;
        // Rounds up to the end of the loop in progress: 5 seconds into a 2 second loop gives (2 +
        // 1) * 2 = 6. At exactly 4 it also gives 6, as a new loop has just begun.
        end = (std::floor(played / duration) + 1.0f) * duration;
    }
    // Measured on the previous entry's track time, which is what Update compares it with.
    entry->m_delay = end + std::max(in_delay, 0.0f);
    return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int in_track, float in_mixDuration) {
    // As the empty animation keys nothing, the old one simply fades out, to the setup pose on
    // track 0 and to the tracks below on a higher one.
    TrackEntry* entry = SetAnimation(in_track, *m_empty, false);
    // Replaces the looked-up duration; this is in time because the mix is only advanced by Update.
    if (entry != nullptr) entry->m_mixDuration = in_mixDuration;
    return entry;
}

TrackEntry* AnimationState::AddEmptyAnimation(int in_track, float in_mixDuration, float in_delay) {
    TrackEntry* entry = AddAnimation(in_track, *m_empty, false, in_delay);
    if (entry != nullptr) entry->m_mixDuration = in_mixDuration;
    return entry;
}

void AnimationState::SetCurrent(int in_track, TrackEntry* in_entry, bool in_interrupt) {
    TrackEntry*& slot = Track(in_track);
    TrackEntry* from = slot;
    slot = in_entry;
    if (from != nullptr) {
        if (in_interrupt) m_queue.push_back({Kind::INTERRUPT, from, nullptr});
        // Mixed out by the next updates, even over no time: callers may set the mix duration
        // after SetAnimation answered the entry.
        in_entry->m_mixingFrom = from;
        in_entry->m_mixTime = 0.0f;
    }
    m_queue.push_back({Kind::START, in_entry, nullptr});
}

void AnimationState::EndEntry(TrackEntry* in_entry) {
    // The flag keeps an entry from being queued for its end, and later freed, twice.
    if (in_entry == nullptr || in_entry->m_ended) return;
    // Ends the older part of the chain first, so the callbacks arrive oldest first.
    EndEntry(in_entry->m_mixingFrom);
    in_entry->m_mixingFrom = nullptr;
    in_entry->m_ended = true;
    m_queue.push_back({Kind::END, in_entry, nullptr});
    // Not put on the free list yet, because the queue still points at the entry.
    m_ended.push_back(in_entry);
}

void AnimationState::DisposeQueue(TrackEntry* in_entry) {
    // Queued entries that never started: recycled without callbacks.
    while (in_entry != nullptr) {
        TrackEntry* next = in_entry->m_next;
        in_entry->m_ended = true;
        // Makes DeliverEvents skip anything queued for the entry, while m_ended still gets it
        // recycled.
        in_entry->m_disposed = true;
        m_ended.push_back(in_entry);
        in_entry = next;
    }
}

void AnimationState::ClearTrack(int in_track) {
    TrackEntry* current = GetCurrent(in_track);
    if (current == nullptr) return;
    DisposeQueue(current->m_next);
    current->m_next = nullptr;
    EndEntry(current);
    // GetCurrent answered an entry, so the index is in range. The skeleton is not touched here and
    // keeps its last pose.
    m_tracks[in_track] = nullptr;
}

void AnimationState::ClearTracks() {
    for (int track = 0; track < static_cast<int>(m_tracks.size()); ++track) ClearTrack(track);
}

void AnimationState::UpdateEntry(TrackEntry& io_entry, float in_delta) { io_entry.m_trackTime += in_delta * io_entry.m_timeScale; }

// Compares finished rounds with those already reported. A loop of 2 seconds at track time 5 has
// finished 2; several rounds passed in one step give a single callback. An animation without
// length completes once.
void AnimationState::QueueComplete(TrackEntry& io_entry) {
    const float duration = io_entry.m_animationEnd - io_entry.m_animationStart;
    int completions = 1;
    if (duration > 0.0f) {
        completions = io_entry.m_loop ? static_cast<int>(io_entry.m_trackTime / duration)
                                      : (io_entry.m_trackTime >= duration ? 1 : 0);
    }
    if (completions > io_entry.m_completions) {
        io_entry.m_completions = completions;
        m_queue.push_back({Kind::COMPLETE, &io_entry, nullptr});
    }
}

void AnimationState::Update(float in_delta) {
    const float delta = in_delta * m_timeScale;
    for (int track = 0; track < static_cast<int>(m_tracks.size()); ++track) {
        TrackEntry* current = m_tracks[track];
        if (current == nullptr) continue;
        UpdateEntry(*current, delta);
        TrackEntry* next = current->m_next;
        bool switched = false;
        // Both sides are in the current entry's track time, so its own time scale also affects
        // when the next one starts.
        if (next != nullptr && current->m_trackTime >= next->m_delay) {
            // The next entry starts where the frame's time went past its start; the current
            // one reports its completion first, as it will not be shown again.
            QueueComplete(*current);
            current->m_next = nullptr;
            // The overshoot carries over so that no time is lost: 2.1 against a delay of 2.0
            // starts the next entry at 0.1.
            next->m_trackTime = current->m_trackTime - next->m_delay;
            SetCurrent(track, next, true);
            current = next;
            switched = true;
        }
        // Entries being mixed out keep playing until their mix is done.
        for (TrackEntry* entry = current; entry->m_mixingFrom != nullptr;) {
            TrackEntry* from = entry->m_mixingFrom;
            // After a switch, the first entry being mixed out is the former current one, which was
            // already advanced above.
            if (!(switched && entry == current)) UpdateEntry(*from, delta);
            // Mixing runs on the state's clock, without the entry's own time scale.
            entry->m_mixTime += delta;
            // A duration of 0 is met at the first update. The pending reset stores the animation
            // rather than the entry, as the entry may be recycled before the next apply.
            if (entry->m_mixTime >= entry->m_mixDuration) {
                // What it posed on the lowest track goes back to the setup pose at the next apply.
                if (track == 0) m_resetPending.push_back(&from->GetAnimation());
                // This also ends anything the entry was still mixing from, so no chain is left to
                // walk.
                EndEntry(from);
                entry->m_mixingFrom = nullptr;
                break;
            }
            entry = from;
        }
    }
}

void AnimationState::Apply(Skeleton& io_skeleton) {
    // Done before any posing, so that animations still playing write over the reset values.
    for (const Animation* animation : m_resetPending) animation->ResetToSetup(io_skeleton);
    m_resetPending.clear();
    for (int track = 0; track < static_cast<int>(m_tracks.size()); ++track) {
        TrackEntry* current = m_tracks[track];
        // The lowest track poses from the setup pose; higher tracks over the tracks below.
        if (current != nullptr) ApplyChain(*current, io_skeleton, 1.0f, nullptr, 1.0f, track == 0);
    }
}

// Applies an entry after the older ones it mixes from. in_mixingTo is the successor it gives way
// to, or null for the entry the track shows; properties the successor also keys use
// in_mixingToAlpha.
void AnimationState::ApplyChain(TrackEntry& io_entry, Skeleton& io_skeleton, float in_alpha,
                                const Animation* in_mixingTo, float in_mixingToAlpha, bool in_reset) {
    float mix = 1.0f;
    if (io_entry.m_mixingFrom != nullptr) {
        mix = io_entry.m_mixDuration > 0.0f ? std::min(io_entry.m_mixTime / io_entry.m_mixDuration, 1.0f) : 1.0f;
        // The older entry gets the remaining share: 0.1 s into a 0.4 s mix, mix is 0.25 and it is
        // passed 0.75, but 1 for properties the newer one keys too.
        ApplyChain(*io_entry.m_mixingFrom, io_skeleton, 1.0f - mix, &io_entry.GetAnimation(), 1.0f, in_reset);
    }
    if (in_reset) io_entry.GetAnimation().ResetToSetup(io_skeleton);
    if (io_entry.m_trackTime < 0.0f) return;  // a delay before the first entry of a track
    const float time = io_entry.GetAnimationTime();
    // The recursion above has finished with this shared buffer, so clearing it loses nothing.
    m_eventScratch.clear();
    // Looping is off because GetAnimationTime has already wrapped the time; a wrap shows as a time
    // below m_lastTime, which the event collection handles.
    io_entry.GetAnimation().Apply(io_skeleton, io_entry.m_lastTime, time, false, in_alpha * mix, in_mixingTo,
                                  in_mixingToAlpha * mix, &m_eventScratch);
    io_entry.m_lastTime = time;
    for (const Event* event : m_eventScratch) m_queue.push_back({Kind::EVENT, &io_entry, event});
    // Only the entry a track shows completes; one being mixed out does not.
    if (in_mixingTo == nullptr) QueueComplete(io_entry);
}

void AnimationState::DeliverEvents() {
    if (m_delivering) return;  // a callback's changes are delivered by the loop below
    m_delivering = true;
    // By index and with the size read each round, since callbacks may append to m_queue and move
    // its storage.
    for (std::size_t i = 0; i < m_queue.size(); ++i) {
        const Queued queued = m_queue[i];  // by value: callbacks may queue more
        TrackEntry& entry = *queued.m_entry;
        // Once its end is delivered, or if it never started, an entry gets no further callbacks.
        if (entry.m_disposed) continue;
        switch (queued.m_kind) {
        case Kind::START:
            // Listeners of the whole state hear of it before the entry's own callback, here and in
            // the cases below.
            m_start.Invoke(entry);
            if (entry.m_onStart) entry.m_onStart(entry);
            break;
        case Kind::INTERRUPT:
            m_interrupt.Invoke(entry);
            if (entry.m_onInterrupt) entry.m_onInterrupt(entry);
            break;
        case Kind::COMPLETE:
            m_complete.Invoke(entry);
            if (entry.m_onComplete) entry.m_onComplete(entry);
            break;
        case Kind::EVENT:
            m_event.Invoke(entry, *queued.m_event);
            if (entry.m_onEvent) entry.m_onEvent(entry, *queued.m_event);
            break;
        case Kind::END:
            m_end.Invoke(entry);
            if (entry.m_onEnd) entry.m_onEnd(entry);
            entry.m_disposed = true;
            break;
        }
    }
    m_queue.clear();
    // Runs after the loop, when nothing queued refers to these entries any more. The reset also
    // clears the ended and disposed flags, making them ready for NewEntry.
    for (TrackEntry* entry : m_ended) {
        entry->Reset();
        m_free.push_back(entry);
    }
    m_ended.clear();
    m_delivering = false;
}

} // namespace engine
