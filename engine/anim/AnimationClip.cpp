/*
 * Describes the stored fields of clips, curves, keys and events, and answers the time questions of
 * playback. A running time first goes through PassTime, which brings it into one pass; the result
 * then goes to Sample for numbers and to KeyAt for sprites, as in Animator::Contribute. Both walk
 * the keys from the front and rely on their being sorted by time, which nothing here checks.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/render/RenderCodecs.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CurveKey::DescribeFields(FieldList<CurveKey>& out_fields) {
    out_fields.Add("m_time", &CurveKey::m_time).Add("m_value", &CurveKey::m_value);
}

void CurveTarget::DescribeFields(FieldList<CurveTarget>& out_fields) {
    out_fields.Add("m_path", &CurveTarget::m_path)
        .Add("m_component", &CurveTarget::m_component)
        .Add("m_property", &CurveTarget::m_property);
}

void FloatCurve::DescribeFields(FieldList<FloatCurve>& out_fields) {
    out_fields.Add("m_target", &FloatCurve::m_target)
        .Add("m_interpolation", &FloatCurve::m_interpolation)
        .Add("m_keys", &FloatCurve::m_keys);
}

void FloatCurve::Sample(float in_time, float* out_value) const {
    const int width = GetWidth();
    // Without keys out_value is left as it was.
    if (width == 0) return;
    // First key after in_time; keys are few, a linear walk beats a search.
    std::size_t next = 0;
    while (next < m_keys.size() && m_keys[next].m_time <= in_time) ++next;
    const CurveKey& before = m_keys[next == 0 ? 0 : next - 1];
    if (next == 0 || next == m_keys.size() || m_interpolation == CurveInterpolation::STEPPED) {
        const CurveKey& held = next == 0 ? m_keys.front() : before;
        // The first key sets the width; a key with fewer numbers counts as 0 in the missing
        // places.
        for (int i = 0; i < width; ++i) out_value[i] = i < static_cast<int>(held.m_value.size()) ? held.m_value[i] : 0.0f;
        return;
    }
    const CurveKey& after = m_keys[next];
    const float span = after.m_time - before.m_time;
    // With keys at 1 and 3 and in_time 1.5, t is 0.25, so values 10 and 20 give 12.5.
    const float t = span > 0.0f ? (in_time - before.m_time) / span : 1.0f;
    for (int i = 0; i < width; ++i) {
        const float a = i < static_cast<int>(before.m_value.size()) ? before.m_value[i] : 0.0f;
        const float b = i < static_cast<int>(after.m_value.size()) ? after.m_value[i] : 0.0f;
        out_value[i] = a + (b - a) * t;
    }
}

void SpriteKey::DescribeFields(FieldList<SpriteKey>& out_fields) {
    out_fields.Add("m_time", &SpriteKey::m_time).Add("m_sprite", &SpriteKey::m_sprite);
}

void SpriteCurve::DescribeFields(FieldList<SpriteCurve>& out_fields) {
    out_fields.Add("m_target", &SpriteCurve::m_target).Add("m_keys", &SpriteCurve::m_keys);
}

// A time before the first key still gives 0, not -1. With keys at 0, 0.5 and 1, time 0.7 gives
// index 1.
int SpriteCurve::KeyAt(float in_time) const {
    if (m_keys.empty()) return -1;
    int index = 0;
    while (index + 1 < static_cast<int>(m_keys.size()) && m_keys[index + 1].m_time <= in_time) ++index;
    return index;
}

void AnimationEvent::DescribeFields(FieldList<AnimationEvent>& out_fields) {
    out_fields.Add("m_time", &AnimationEvent::m_time)
        .Add("m_function", &AnimationEvent::m_function)
        .Add("m_string", &AnimationEvent::m_string)
        .Add("m_float", &AnimationEvent::m_float)
        .Add("m_int", &AnimationEvent::m_int);
}

void AnimationClip::DescribeFields(FieldList<AnimationClip>& out_fields) {
    out_fields.Add("m_name", &AnimationClip::m_name)
        .Add("m_length", &AnimationClip::m_length)
        .Add("m_loop", &AnimationClip::m_loop)
        .Add("m_curves", &AnimationClip::m_curves)
        .Add("m_spriteCurves", &AnimationClip::m_spriteCurves)
        .Add("m_events", &AnimationClip::m_events);
}

float AnimationClip::PassTime(float in_time) const {
    // Without a length there is nothing to wrap by, and fmod by zero would give NaN.
    if (m_length <= 0.0f) return 0.0f;
    // For a length of 2, time 5 gives 1 and time 2 gives 0: a looping clip never reports its end,
    // while a held one stays at 2.
    if (m_loop) return std::fmod(std::max(in_time, 0.0f), m_length);
    return std::clamp(in_time, 0.0f, m_length);
}

} // namespace engine
