#pragma once
// An animation of skeleton data: timelines of keys over bones (rotate, translate, scale),
// slots (attachment, colour), the draw order and events. Keys are relative to the setup pose
// (rotation and translation add to it, scale multiplies it). Each key carries the curve to
// the next key: linear, stepped or a cubic Bezier over time and value. Part of SkeletonData;
// applied to a Skeleton by AnimationState. Main thread.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class Skeleton;

enum class CurveType { LINEAR, STEPPED, BEZIER };

struct Curve {
    CurveType m_type = CurveType::LINEAR;
    glm::vec4 m_controls{0.25f, 0.25f, 0.75f, 0.75f};  // cx1, cy1, cx2, cy2 in 0..1 of the span
};

// The eased fraction at in_x (0..1 of the span between two keys).
float EvaluateCurve(const Curve& in_curve, float in_x);

enum class TimelineType { ROTATE, TRANSLATE, SCALE, ATTACHMENT, COLOR, DRAW_ORDER, EVENT };

// One property over time. m_values holds GetStride() floats per key (rotate 1, translate and
// scale 2, colour 4); attachment keys hold a name id (-1 hides), draw-order keys a slot order
// (empty: the setup order), event keys an index into Animation::m_events.
struct Timeline {
    TimelineType m_type = TimelineType::ROTATE;
    int m_target = 0;                              // bone or slot index; unused by draw order and events
    std::vector<float> m_times;
    std::vector<float> m_values;
    std::vector<Curve> m_curves;                   // per key, towards the next
    std::vector<int> m_keys;                       // attachment name ids or event indices
    std::vector<std::vector<int>> m_drawOrders;

    int GetStride() const;
    // Property key used to tell whether two animations touch the same thing.
    int GetPropertyId() const { return (static_cast<int>(m_type) << 24) | m_target; }
    // Interpolated values at in_time into out_values (GetStride() floats).
    void Sample(float in_time, float* out_values) const;
    // Index of the last key at or before in_time; -1 before the first key.
    int FindKey(float in_time) const;
};

struct Event {
    int m_data = 0;               // index into SkeletonData::m_events
    float m_time = 0.0f;
    int m_int = 0;
    float m_float = 0.0f;
    std::string m_string;
};

class Animation {
public:
    std::string m_name;
    float m_duration = 0.0f;
    std::vector<Timeline> m_timelines;
    std::vector<Event> m_events;             // the keys of the event timeline, in time order
    std::vector<int> m_properties;           // sorted property ids (BuildProperties)

    void BuildProperties();
    bool HasProperty(int in_propertyId) const;

    // Poses the skeleton at in_time. in_alpha blends bones and colours from their current
    // values (1: replace); properties that in_mixingTo also keys use in_mixingToAlpha instead
    // (an entry being mixed out is posed fully where the next one takes over, and fades out
    // elsewhere). Slot attachments and the draw order change only at alpha >= 0.5.
    // Events keyed in (in_lastTime, in_time] are appended to out_events (none when null),
    // across the loop end when in_loop.
    void Apply(Skeleton& io_skeleton, float in_lastTime, float in_time, bool in_loop, float in_alpha,
               const Animation* in_mixingTo, float in_mixingToAlpha, std::vector<const Event*>* out_events) const;
    // Sets the properties this animation keys back to the setup pose.
    void ResetToSetup(Skeleton& io_skeleton) const;

private:
    void CollectEvents(float in_from, float in_to, std::vector<const Event*>& out_events) const;
};

} // namespace engine
