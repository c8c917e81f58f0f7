#pragma once
// An animator controller: the parameters, layers, states, transitions and clips an Animator
// plays. Read from a JSON resource ("Animators/UIButton") and shared, unchanged, by every
// animator that names it; the live state (parameter values, current states, behaviour
// instances) belongs to each Animator. Main thread.
//
// The file, member per field (missing members keep the defaults below):
//   {"m_parameters": [{"m_name": "isPressed", "m_type": "BOOL", "m_default": 0}],
//    "m_clips": [{"m_name": "Press", "m_length": 0.1, "m_loop": false,
//                 "m_curves": [{"m_target": {"m_path": "", "m_component": "Transform", "m_property": "localScale"},
//                               "m_interpolation": "LINEAR",
//                               "m_keys": [{"m_time": 0, "m_value": [1, 1, 1]}, {"m_time": 0.1, "m_value": [0.9, 0.9, 1]}]}],
//                 "m_spriteCurves": [], "m_events": [{"m_time": 0.1, "m_function": "OnPressed"}]}],
//    "m_layers": [{"m_name": "Base", "m_weight": 1, "m_defaultState": "Idle",
//                  "m_states": [{"m_name": "Idle", "m_clip": "Idle", "m_speed": 1,
//                                "m_behaviours": [{"__type": "AnimationStateStaggerMotionBehaviour"}]}],
//                  "m_transitions": [{"m_from": "Idle", "m_to": "Pressed", "m_duration": 0.05,
//                                     "m_hasExitTime": false, "m_exitTime": 1,
//                                     "m_conditions": [{"m_parameter": "isPressed", "m_mode": "IF"}]}]}]}
// Parameter types BOOL, INT, FLOAT, TRIGGER ("m_default" is the starting value; for BOOL and
// TRIGGER non-zero is true). Condition modes IF, IF_NOT (bool or trigger), GREATER, LESS,
// EQUALS, NOT_EQUAL (against "m_threshold"). A transition whose "m_from" is "*" leaves any
// state (but its own target unless "m_canTransitionToSelf"). "m_duration" is in seconds;
// "m_exitTime" is the normalised time after which a transition with an exit time may go.
// Curve components: "Transform" (localPosition, localEulerAngles, localScale), "RectTransform"
// (anchoredPosition, sizeDelta), "SpriteRenderer" and "Graphic"/"Image"/"Text"/"RawImage"
// (color, alpha), "CanvasGroup" (alpha), "SceneObject" (active, stepped), or any registered
// component type with a float field. Behaviours are StateMachineBehaviour types registered
// with PolymorphicTypes<StateMachineBehaviour>.

#include "engine/anim/AnimationClip.h"
#include "engine/io/Resources.h"
#include "engine/serial/Fields.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { BOOL, INT, FLOAT, TRIGGER };
enum class AnimatorConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };

// The identity of a name within controllers (parameters, states): FNV-1a of its text.
int AnimatorHash(std::string_view in_name);

struct AnimatorParameterData {
    std::string m_name;
    AnimatorParameterType m_type = AnimatorParameterType::BOOL;
    float m_default = 0.0f;

    static void DescribeFields(FieldList<AnimatorParameterData>& out_fields);
};

struct AnimatorConditionData {
    std::string m_parameter;
    AnimatorConditionMode m_mode = AnimatorConditionMode::IF;
    float m_threshold = 0.0f;

    static void DescribeFields(FieldList<AnimatorConditionData>& out_fields);
};

struct AnimatorTransitionData {
    std::string m_from;  // "*": any state
    std::string m_to;
    float m_duration = 0.0f;
    bool m_hasExitTime = false;
    float m_exitTime = 1.0f;
    bool m_canTransitionToSelf = false;
    std::vector<AnimatorConditionData> m_conditions;

    static void DescribeFields(FieldList<AnimatorTransitionData>& out_fields);
};

struct AnimatorStateData {
    std::string m_name;
    std::string m_clip;  // a clip of the controller by name; empty: a state that animates nothing
    float m_speed = 1.0f;
    Json m_behaviours = Json::array();  // built anew for every animator

    static void DescribeFields(FieldList<AnimatorStateData>& out_fields);
};

struct AnimatorLayerData {
    std::string m_name;
    float m_weight = 1.0f;
    std::string m_defaultState;  // empty: the first state
    std::vector<AnimatorStateData> m_states;
    std::vector<AnimatorTransitionData> m_transitions;

    static void DescribeFields(FieldList<AnimatorLayerData>& out_fields);
};

// The parsed controller with its names resolved to indices.
class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;  // its resolved states point into it
    AnimatorController& operator=(const AnimatorController&) = delete;

    std::vector<AnimatorParameterData> m_parameters;
    std::vector<AnimationClip> m_clips;
    std::vector<AnimatorLayerData> m_layers;

    static void DescribeFields(FieldList<AnimatorController>& out_fields);

    // Reads and checks a controller (every state, clip and parameter named must exist). Null,
    // logged with in_source, when it does not parse or names something missing.
    static std::shared_ptr<AnimatorController> FromJson(const Json& in_json, std::string_view in_source);

    struct Condition {
        int m_parameter = -1;
        AnimatorConditionMode m_mode = AnimatorConditionMode::IF;
        float m_threshold = 0.0f;
    };
    struct Transition {
        int m_from = -1;  // -1: any state
        int m_to = -1;
        const AnimatorTransitionData* m_data = nullptr;
        std::vector<Condition> m_conditions;
    };
    struct State {
        const AnimatorStateData* m_data = nullptr;
        const AnimationClip* m_clip = nullptr;  // null: animates nothing
        int m_nameHash = 0;
        int m_fullPathHash = 0;  // of "Layer.State"
    };
    struct Layer {
        int m_defaultState = 0;
        std::vector<State> m_states;
        std::vector<Transition> m_transitions;  // any-state ones first, then in file order
    };
    std::span<const Layer> GetLayers() const { return m_resolved; }
    int FindParameter(std::string_view in_name) const;

private:
    bool Resolve(std::string& out_error);

    std::vector<Layer> m_resolved;
};

template <> struct ResourceType<AnimatorController> {
    static constexpr std::array<std::string_view, 1> k_extensions{".json"};
    static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

// A template field naming a controller resource; a missing one is logged and reads as none.
template <> struct Codec<std::shared_ptr<AnimatorController>> {
    static bool Read(const Json& in_json, std::shared_ptr<AnimatorController>& out_value, ReadContext& io_ctx);
    static void Write(const std::shared_ptr<AnimatorController>&, Json& out_json) { out_json = nullptr; }
};

} // namespace engine
ENGINE_ENUM_NAMES(engine::AnimatorParameterType, BOOL, INT, FLOAT, TRIGGER);
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL);
