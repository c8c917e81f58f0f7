#pragma once
// One animation clip of an animator controller: curves over properties of the animated object
// and its children (transform, rect, colours, alpha, active flags, float fields of components),
// sprite keys, and events that call a named method on the object's components. Parsed data,
// shared by every animator that plays the controller; never changed while played. Main thread.

#include "engine/serial/Fields.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Sprite;

enum class CurveInterpolation { LINEAR, STEPPED };

struct CurveKey {
    float m_time = 0.0f;
    std::vector<float> m_value;  // one to four numbers, as many as the curve writes

    static void DescribeFields(FieldList<CurveKey>& out_fields);
};

// Where a curve writes: the object at m_path below the animator's ("" is the animator's own),
// a component type by registered name ("Transform", "RectTransform", "SceneObject" for the
// active flag, or any component), and the property ("localScale", "color", "alpha", a field).
struct CurveTarget {
    std::string m_path;
    std::string m_component;
    std::string m_property;

    static void DescribeFields(FieldList<CurveTarget>& out_fields);
};

struct FloatCurve {
    CurveTarget m_target;
    CurveInterpolation m_interpolation = CurveInterpolation::LINEAR;
    std::vector<CurveKey> m_keys;  // by time

    static void DescribeFields(FieldList<FloatCurve>& out_fields);
    // Width of the values (the first key's); 0 without keys.
    int GetWidth() const { return m_keys.empty() ? 0 : static_cast<int>(m_keys.front().m_value.size()); }
    // The value at in_time into out_value (GetWidth() numbers), holding the ends outside the keys.
    void Sample(float in_time, float* out_value) const;
};

struct SpriteKey {
    float m_time = 0.0f;
    std::shared_ptr<Sprite> m_sprite;  // "Atlas:name"

    static void DescribeFields(FieldList<SpriteKey>& out_fields);
};

// Sprite keys are always stepped.
struct SpriteCurve {
    CurveTarget m_target;  // m_component "SpriteRenderer" or "Image"; m_property unused
    std::vector<SpriteKey> m_keys;

    static void DescribeFields(FieldList<SpriteCurve>& out_fields);
    // The index of the key in effect at in_time, or -1 without keys.
    int KeyAt(float in_time) const;
};

struct AnimationEvent {
    float m_time = 0.0f;
    std::string m_function;  // the method name handlers answer to
    std::string m_string;
    float m_float = 0.0f;
    int m_int = 0;

    static void DescribeFields(FieldList<AnimationEvent>& out_fields);
};

// Components that receive animation events of the animator on their object.
class IAnimationEventHandler {
public:
    virtual ~IAnimationEventHandler() = default;
    // Called for every event; a handler acts on the function names it knows.
    virtual void OnAnimationEvent(const AnimationEvent& in_event) = 0;
};

struct AnimationClip {
    std::string m_name;
    float m_length = 1.0f;  // seconds of one pass
    bool m_loop = false;
    std::vector<FloatCurve> m_curves;
    std::vector<SpriteCurve> m_spriteCurves;
    std::vector<AnimationEvent> m_events;  // by time

    static void DescribeFields(FieldList<AnimationClip>& out_fields);
    // Time within one pass for a running time: wrapped when looping, else held at the end.
    float PassTime(float in_time) const;
};

} // namespace engine
ENGINE_ENUM_NAMES(engine::CurveInterpolation, LINEAR, STEPPED);
