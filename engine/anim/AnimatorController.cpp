/*
 * Turns the JSON of a controller into a shared AnimatorController whose names are resolved to
 * indices and pointers. Load parses the text and FromJson fills the record through the
 * DescribeFields lists; Resolve then builds m_resolved from the parameters, clips and layers just
 * read. A failure at any of these steps is logged and gives null, so a caller gets a fully
 * resolved controller or none. The resolved states and transitions point into m_layers and
 * m_clips, so those vectors must not change after Resolve. The codec at the end lets a field name
 * a controller by its path.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"

namespace engine {

int AnimatorHash(std::string_view in_name) {
    uint32_t hash = 2166136261u;
    for (const char c : in_name) {
        // Through uint8_t because char may be signed: a byte above 127 would otherwise
        // sign-extend, flip the upper bits too and give another hash on other platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The strings here and in the lists below are the member names in the JSON files, so renaming one
// breaks existing controllers.
void AnimatorParameterData::DescribeFields(FieldList<AnimatorParameterData>& out_fields) {
    out_fields.Add("m_name", &AnimatorParameterData::m_name)
        .Add("m_type", &AnimatorParameterData::m_type)
        .Add("m_default", &AnimatorParameterData::m_default);
}

void AnimatorConditionData::DescribeFields(FieldList<AnimatorConditionData>& out_fields) {
    out_fields.Add("m_parameter", &AnimatorConditionData::m_parameter)
        .Add("m_mode", &AnimatorConditionData::m_mode)
        .Add("m_threshold", &AnimatorConditionData::m_threshold);
}

void AnimatorTransitionData::DescribeFields(FieldList<AnimatorTransitionData>& out_fields) {
    out_fields.Add("m_from", &AnimatorTransitionData::m_from)
        .Add("m_to", &AnimatorTransitionData::m_to)
        .Add("m_duration", &AnimatorTransitionData::m_duration)
        .Add("m_hasExitTime", &AnimatorTransitionData::m_hasExitTime)
        .Add("m_exitTime", &AnimatorTransitionData::m_exitTime)
        .Add("m_canTransitionToSelf", &AnimatorTransitionData::m_canTransitionToSelf)
        .Add("m_conditions", &AnimatorTransitionData::m_conditions);
}

// m_behaviours stays raw JSON, and Resolve does not look into it.
void AnimatorStateData::DescribeFields(FieldList<AnimatorStateData>& out_fields) {
    out_fields.Add("m_name", &AnimatorStateData::m_name)
        .Add("m_clip", &AnimatorStateData::m_clip)
        .Add("m_speed", &AnimatorStateData::m_speed)
        .Add("m_behaviours", &AnimatorStateData::m_behaviours);
}

void AnimatorLayerData::DescribeFields(FieldList<AnimatorLayerData>& out_fields) {
    out_fields.Add("m_name", &AnimatorLayerData::m_name)
        .Add("m_weight", &AnimatorLayerData::m_weight)
        .Add("m_defaultState", &AnimatorLayerData::m_defaultState)
        .Add("m_states", &AnimatorLayerData::m_states)
        .Add("m_transitions", &AnimatorLayerData::m_transitions);
}

void AnimatorController::DescribeFields(FieldList<AnimatorController>& out_fields) {
    out_fields.Add("m_parameters", &AnimatorController::m_parameters)
        .Add("m_clips", &AnimatorController::m_clips)
        .Add("m_layers", &AnimatorController::m_layers);
}

// Returns the index that Condition::m_parameter stores, or -1. Of two parameters with the same
// name the first is found.
int AnimatorController::FindParameter(std::string_view in_name) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].m_name == in_name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& in_json, std::string_view in_source) {
    auto controller = std::make_shared<AnimatorController>();
    ReadContext ctx{std::string(in_source)};
    std::string error;
    if (!ReadRecord(in_json, *controller, ctx)) {
        error = ctx.GetError();
    } else if (controller->m_layers.empty()) {
        error = "it has no layer";
    } else {
        // The returned bool is not used: a non-empty error marks the failure, so each path in
        // Resolve that returns false must set the text first.
        controller->Resolve(error);
    }
    if (!error.empty()) {
        Log::Error("AnimatorController::FromJson", "'{}' cannot be used ({}); its animators stay still", in_source, error);
        return nullptr;
    }
    return controller;
}

// Meant to run once, on a freshly read controller: it appends to the resolved layers, so a second
// run would double their states and transitions. On false m_resolved is left partly filled, and
// FromJson drops the whole controller.
bool AnimatorController::Resolve(std::string& out_error) {
    m_resolved.resize(m_layers.size());
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const AnimatorLayerData& data = m_layers[l];
        Layer& layer = m_resolved[l];
        if (data.m_states.empty()) {
            out_error = fmt::format("layer '{}' has no state", data.m_name);
            return false;
        }
        auto findState = [&](std::string_view in_name) {
            for (std::size_t s = 0; s < data.m_states.size(); ++s) {
                if (data.m_states[s].m_name == in_name) return static_cast<int>(s);
            }
            return -1;
        };
        for (const AnimatorStateData& stateData : data.m_states) {
            // Both hashes are kept so that a state can be found by either: "Idle" in layer "Base"
            // gets the hash of "Idle" and that of "Base.Idle".
            State state{&stateData, nullptr, AnimatorHash(stateData.m_name),
                        AnimatorHash(fmt::format("{}.{}", data.m_name, stateData.m_name))};
            if (!stateData.m_clip.empty()) {
                for (const AnimationClip& clip : m_clips) {
                    // The loop runs on after a match, so the last of several clips with the same
                    // name is taken, while findState takes the first state.
                    if (clip.m_name == stateData.m_clip) state.m_clip = &clip;
                }
                if (state.m_clip == nullptr) {
                    out_error = fmt::format("state '{}' names the missing clip '{}'", stateData.m_name, stateData.m_clip);
                    return false;
                }
            }
            layer.m_states.push_back(state);
        }
        // Index 0 is valid here because a layer without states was refused above.
        layer.m_defaultState = data.m_defaultState.empty() ? 0 : findState(data.m_defaultState);
        if (layer.m_defaultState < 0) {
            out_error = fmt::format("the default state '{}' is missing", data.m_defaultState);
            return false;
        }
        // Any-state transitions are tried before those of the current state.
        for (int pass = 0; pass < 2; ++pass) {
            for (const AnimatorTransitionData& transitionData : data.m_transitions) {
                const bool any = transitionData.m_from == "*";
                // Pass 0 keeps the "*" transitions and pass 1 the others, each in file order: Idle
                // to Pressed, * to Idle, Pressed to Idle is stored as * to Idle, Idle to Pressed,
                // Pressed to Idle.
                if (any != (pass == 0)) continue;
                Transition transition{any ? -1 : findState(transitionData.m_from), findState(transitionData.m_to), &transitionData, {}};
                // An m_from of -1 means any state or a failed lookup, so it counts as an error
                // only when the source was not "*". A target must always exist.
                if ((!any && transition.m_from < 0) || transition.m_to < 0) {
                    out_error = fmt::format("a transition from '{}' to '{}' names a missing state", transitionData.m_from,
                                            transitionData.m_to);
                    return false;
                }
                for (const AnimatorConditionData& conditionData : transitionData.m_conditions) {
                    const int parameter = FindParameter(conditionData.m_parameter);
                    if (parameter < 0) {
                        out_error = fmt::format("a condition names the missing parameter '{}'", conditionData.m_parameter);
                        return false;
                    }
                    transition.m_conditions.push_back({parameter, conditionData.m_mode, conditionData.m_threshold});
                }
                layer.m_transitions.push_back(std::move(transition));
            }
        }
    }
    return true;
}

std::shared_ptr<AnimatorController> ResourceType<AnimatorController>::Load(const std::filesystem::path& in_file, Resources&) {
    std::optional<std::string> text = Files::ReadText(in_file);
    // With exceptions turned off, a syntax error yields a discarded value. The null used for an
    // unreadable file is not discarded, hence the separate test of text below.
    const Json json = text ? Json::parse(*text, nullptr, false) : Json(nullptr);
    if (!text || json.is_discarded()) {
        Log::Error("AnimatorController::Load", "cannot read '{}' as JSON; its animators stay still", in_file.string());
        return nullptr;
    }
    return AnimatorController::FromJson(json, in_file.string());
}

// Null reads as no controller and any other non-string fails the read. A path that cannot be
// loaded, or the lack of a current world, only logs a warning and still returns true, so the
// record around the field goes on loading.
bool Codec<std::shared_ptr<AnimatorController>>::Read(const Json& in_json, std::shared_ptr<AnimatorController>& out_value,
                                                      ReadContext& io_ctx) {
    if (in_json.is_null()) {
        out_value = nullptr;
        return true;
    }
    if (!in_json.is_string()) return io_ctx.Fail("expected the path of an animator controller");
    World* world = World::Current();
    out_value = world != nullptr ? world->GetResources().Load<AnimatorController>(in_json.get_ref<const std::string&>()) : nullptr;
    if (out_value == nullptr) {
        Log::Warning("ReadContext", "{}: no animator controller '{}'; left empty", io_ctx.GetSource(),
                     in_json.get_ref<const std::string&>());
    }
    return true;
}

} // namespace engine
