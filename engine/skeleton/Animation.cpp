/*
 * Evaluates keyed animation data and writes it into a skeleton. Apply settles the time, gathers
 * the events passed since the last call, then walks the timelines: for each it picks a blend
 * strength, finds or interpolates the keys at that time and moves the bone or slot towards the
 * result. Blending starts from whatever the skeleton holds, so the order in which animations are
 * applied matters. Posing leaves the animation itself unchanged, but HasProperty relies on
 * BuildProperties having run after the timelines were filled.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One axis of a cubic Bezier whose end points are fixed at 0 and 1, so only the two inner controls
// are passed. With controls 0.25 and 0.75, t = 0.5 gives 0.09375 + 0.28125 + 0.125 = 0.5.
float Bezier(float in_t, float in_p1, float in_p2) {
    const float u = 1.0f - in_t;
    return 3.0f * u * u * in_t * in_p1 + 3.0f * u * in_t * in_t * in_p2 + in_t * in_t * in_t;
}

// Shortest turn from in_from to in_to, in degrees (-180, 180].
float DeltaAngle(float in_from, float in_to) {
    // fmod keeps the sign of the difference, so the result lies within (-360, 360) and one
    // correction is enough: from 350 to 10 is -340, which becomes 20.
    float delta = std::fmod(in_to - in_from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return delta;
}

} // namespace

float EvaluateCurve(const Curve& in_curve, float in_x) {
    in_x = std::clamp(in_x, 0.0f, 1.0f);
    switch (in_curve.m_type) {
    case CurveType::LINEAR: return in_x;
    // Holds the left key for the whole span and jumps only at its end.
    case CurveType::STEPPED: return in_x >= 1.0f ? 1.0f : 0.0f;
    case CurveType::BEZIER: break;
    }
    // The x of the curve grows with t (control x values lie in 0..1): bisect for t.
    const glm::vec4& c = in_curve.m_controls;
    float low = 0.0f, high = 1.0f, t = in_x;
    // Twenty halvings narrow t to about a millionth of the range, at a fixed cost per call.
    for (int i = 0; i < 20; ++i) {
        t = 0.5f * (low + high);
        if (Bezier(t, c.x, c.z) < in_x) low = t;
        else high = t;
    }
    // The t found on the x axis is put into the y controls to get the eased value.
    return Bezier(0.5f * (low + high), c.y, c.w);
}

// ---------------------------------------------------------------------------------------------
// Timeline

int Timeline::GetStride() const {
    switch (m_type) {
    case TimelineType::ROTATE: return 1;
    case TimelineType::TRANSLATE:
    case TimelineType::SCALE: return 2;
    case TimelineType::COLOR: return 4;
    // The remaining types keep their keys outside m_values, so Sample is not for them.
    default: return 0;
    }
}

int Timeline::FindKey(float in_time) const {
    // Needs ascending times; among equal times the last key wins. With keys at 0, 0.5 and 1, time
    // 0.5 gives index 1 and time -0.1 gives -1.
    auto after = std::upper_bound(m_times.begin(), m_times.end(), in_time);
    return static_cast<int>(after - m_times.begin()) - 1;
}

void Timeline::Sample(float in_time, float* out_values) const {
    const int stride = GetStride();
    int key = FindKey(in_time);
    if (key < 0) key = 0;
    const float* from = &m_values[static_cast<std::size_t>(key) * stride];
    // Covers the last key, an exact hit and a time before the first key, where the key's values
    // are held as they are. At least one key must exist.
    if (key + 1 >= static_cast<int>(m_times.size()) || in_time <= m_times[key]) {
        std::copy(from, from + stride, out_values);
        return;
    }
    const float span = m_times[key + 1] - m_times[key];
    // The left key's curve shapes the span. Linear keys 10 at 1 s and 30 at 3 s, sampled at 1.5 s,
    // give the fraction 0.25 and the value 15.
    const float eased = EvaluateCurve(m_curves[key], span > 0.0f ? (in_time - m_times[key]) / span : 1.0f);
    const float* to = from + stride;
    for (int i = 0; i < stride; ++i) out_values[i] = from[i] + (to[i] - from[i]) * eased;
}

// ---------------------------------------------------------------------------------------------
// Animation

void Animation::BuildProperties() {
    // Run this again whenever m_timelines changes. The sort is what allows the binary search in
    // HasProperty.
    m_properties.clear();
    for (const Timeline& timeline : m_timelines) m_properties.push_back(timeline.GetPropertyId());
    std::sort(m_properties.begin(), m_properties.end());
}

bool Animation::HasProperty(int in_propertyId) const {
    return std::binary_search(m_properties.begin(), m_properties.end(), in_propertyId);
}

void Animation::ResetToSetup(Skeleton& io_skeleton) const {
    for (const Timeline& timeline : m_timelines) {
        switch (timeline.m_type) {
        case TimelineType::ROTATE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            bone.m_rotation = bone.GetData().m_rotation;
            break;
        }
        case TimelineType::TRANSLATE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            bone.m_x = bone.GetData().m_x;
            bone.m_y = bone.GetData().m_y;
            break;
        }
        case TimelineType::SCALE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            bone.m_scaleX = bone.GetData().m_scaleX;
            bone.m_scaleY = bone.GetData().m_scaleY;
            break;
        }
        case TimelineType::COLOR: {
            Slot& slot = io_skeleton.GetSlots()[timeline.m_target];
            slot.m_color = slot.GetData().m_color;
            break;
        }
        default: break;  // attachments and the draw order are states, not poses
        }
    }
}

void Animation::Apply(Skeleton& io_skeleton, float in_lastTime, float in_time, bool in_loop, float in_alpha,
                      const Animation* in_mixingTo, float in_mixingToAlpha,
                      std::vector<const Event*>* out_events) const {
    if (in_loop && m_duration > 0.0f) {
        in_time = std::fmod(in_time, m_duration);
        // A negative last time is left alone, because it marks a point before the first event
        // rather than a place in the loop.
        if (in_lastTime >= 0.0f) in_lastTime = std::fmod(in_lastTime, m_duration);
    } else {
        in_time = std::min(in_time, m_duration);
    }
    // Equal times collect nothing, so applying the same moment twice does not repeat its events.
    if (out_events != nullptr && in_lastTime != in_time) CollectEvents(in_lastTime, in_time, *out_events);

    for (const Timeline& timeline : m_timelines) {
        // Sampling and key lookup below index the first key without a check, hence the skip of
        // empty timelines.
        if (timeline.m_times.empty() || timeline.m_type == TimelineType::EVENT) continue;
        const float alpha =
            in_mixingTo != nullptr && in_mixingTo->HasProperty(timeline.GetPropertyId()) ? in_mixingToAlpha : in_alpha;
        if (alpha <= 0.0f) continue;
        // Four floats fit the widest stride, that of colour.
        float values[4];
        switch (timeline.m_type) {
        case TimelineType::ROTATE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            timeline.Sample(in_time, values);
            const float target = bone.GetData().m_rotation + values[0];
            // Turns the short way round: from 170 towards -170 the difference is 20, so alpha 0.5
            // gives 180 instead of swinging back through 0.
            bone.m_rotation += DeltaAngle(bone.m_rotation, target) * alpha;
            break;
        }
        case TimelineType::TRANSLATE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            timeline.Sample(in_time, values);
            bone.m_x += (bone.GetData().m_x + values[0] - bone.m_x) * alpha;
            bone.m_y += (bone.GetData().m_y + values[1] - bone.m_y) * alpha;
            break;
        }
        case TimelineType::SCALE: {
            Bone& bone = io_skeleton.GetBones()[timeline.m_target];
            timeline.Sample(in_time, values);
            bone.m_scaleX += (bone.GetData().m_scaleX * values[0] - bone.m_scaleX) * alpha;
            bone.m_scaleY += (bone.GetData().m_scaleY * values[1] - bone.m_scaleY) * alpha;
            break;
        }
        case TimelineType::COLOR: {
            Slot& slot = io_skeleton.GetSlots()[timeline.m_target];
            timeline.Sample(in_time, values);
            // Colour keys are taken as they stand, not combined with the slot's setup colour as
            // bone keys are.
            slot.m_color += (glm::vec4(values[0], values[1], values[2], values[3]) - slot.m_color) * alpha;
            break;
        }
        case TimelineType::ATTACHMENT: {
            // An attachment cannot be half shown, so it switches at the middle of a fade.
            if (alpha < 0.5f) break;
            const int key = std::max(timeline.FindKey(in_time), 0);
            Slot& slot = io_skeleton.GetSlots()[timeline.m_target];
            if (slot.GetAttachmentName() != timeline.m_keys[key]) io_skeleton.SetAttachment(slot, timeline.m_keys[key]);
            break;
        }
        case TimelineType::DRAW_ORDER: {
            if (alpha < 0.5f) break;
            const int key = std::max(timeline.FindKey(in_time), 0);
            const std::vector<int>& order = timeline.m_drawOrders[key];
            std::vector<Slot*>& drawOrder = io_skeleton.GetDrawOrderForEdit();
            std::span<Slot> slots = io_skeleton.GetSlots();
            for (std::size_t i = 0; i < drawOrder.size(); ++i) {
                // Entry i names the slot drawn at position i: [2, 0, 1] draws slot 2 first. A
                // non-empty order needs an entry for every position.
                drawOrder[i] = &slots[order.empty() ? static_cast<int>(i) : order[i]];
            }
            break;
        }
        case TimelineType::EVENT: break;
        }
    }
}

void Animation::CollectEvents(float in_from, float in_to, std::vector<const Event*>& out_events) const {
    // (from, to]; a wrap past the end takes (from, duration] then [0, to].
    auto collect = [&](float in_after, float in_upTo, bool in_includeStart) {
        for (const Event& event : m_events) {
            const bool afterStart = in_includeStart ? event.m_time >= in_after : event.m_time > in_after;
            // The pointers refer into m_events, which must not change while a caller still holds
            // them.
            if (afterStart && event.m_time <= in_upTo) out_events.push_back(&event);
        }
    };
    if (in_to >= in_from) {
        collect(in_from, in_to, in_from < 0.0f);
        return;
    }
    // A smaller end time means the loop wrapped. With duration 2, going from 1.8 to 0.3 takes
    // (1.8, 2] and then [0, 0.3], so a key at 0 is not lost.
    collect(in_from, m_duration, false);
    collect(0.0f, in_to, true);
}

} // namespace engine
