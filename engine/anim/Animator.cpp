/*
 * Plays an animator controller on one object. Bind resolves the curve targets of all clips to
 * objects and components once, and records the values found there as defaults. Each Update steps
 * the layers through states and transitions, then Evaluate blends the sampled clips into the
 * bindings, then Apply writes the changed results out. Events and state behaviours run during the
 * stepping, so what they change counts for that update's values. The tables made by Bind follow
 * the controller's order and are addressed by its indices, so another controller needs a new Bind.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Polymorphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Only the controller and the choice of clock are described; Bind derives the layers and bindings
// from the controller.
void Animator::DescribeFields(FieldList<Animator>& out_fields) {
    out_fields.Add("m_controller", &Animator::m_controller).Add("m_updateMode", &Animator::m_updateMode);
}

// ---------------------------------------------------------------------------------------------
// Life and binding

void Animator::OnCreate() {
    // Curve paths are looked up now, so the children they name must already exist; a path that
    // finds nothing stays skipped until the next Bind.
    Bind();
    m_initialized = true;
}

void Animator::OnEnabled() {
    if (m_registered) return;
    GetWorld().GetAnimation().Add(*this);
    m_registered = true;
}

// The layers are not touched here or in OnEnabled, so an animator that is enabled again goes on
// from the state and time it had.
void Animator::OnDisabled() {
    if (!m_registered) return;
    GetWorld().GetAnimation().Remove(*this);
    m_registered = false;
}

void Animator::SetController(std::shared_ptr<AnimatorController> in_controller) {
    m_controller = std::move(in_controller);
    // Before OnCreate the controller is only stored, and OnCreate binds it.
    if (m_initialized) Bind();
}

// Rebuilds all that depends on the controller and puts each layer in its default state. Defaults
// are read from the objects as they stand at this moment, so values written under an earlier
// controller become the new resting values.
void Animator::Bind() {
    m_layers.clear();
    m_stateOffsets.clear();
    m_behaviours.clear();
    m_bindings.clear();
    m_curveBindings.clear();
    m_spriteBindings.clear();
    m_spriteCurveBindings.clear();
    const AnimatorController* controller = m_controller.get();
    // With no controller the layers stay empty and Update does nothing. The parameters are kept,
    // since SetValue collects them by name in that case.
    if (controller == nullptr) return;

    // The order must stay the controller's, because a transition condition names its parameter by
    // index into this list. Values set earlier give way to the controller's defaults.
    m_parameters.clear();
    for (const AnimatorParameterData& data : controller->m_parameters) {
        float value = data.m_default;
        if (data.m_type == AnimatorParameterType::BOOL || data.m_type == AnimatorParameterType::TRIGGER) {
            // A default of 5 on a BOOL becomes 1, the same number SetBool writes.
            value = value != 0.0f ? 1.0f : 0.0f;
        }
        m_parameters.push_back({data.m_name, AnimatorHash(data.m_name), data.m_type, value});
    }

    // One binding per animated property, shared by every clip that animates it.
    m_curveBindings.resize(controller->m_clips.size());
    m_spriteCurveBindings.resize(controller->m_clips.size());
    // Positions in these two lists match those in m_bindings and m_spriteBindings, so an index
    // found in one serves for the other. The pointers aim into the controller's clips and are used
    // only during this call.
    std::vector<const CurveTarget*> bound;
    std::vector<const CurveTarget*> boundSprites;
    auto same = [](const CurveTarget& in_a, const CurveTarget& in_b) {
        // The match is by text, so "Image" and "Graphic" colours on one object make two bindings.
        return in_a.m_path == in_b.m_path && in_a.m_component == in_b.m_component && in_a.m_property == in_b.m_property;
    };
    for (std::size_t c = 0; c < controller->m_clips.size(); ++c) {
        const AnimationClip& clip = controller->m_clips[c];
        for (const FloatCurve& curve : clip.m_curves) {
            auto found = std::find_if(bound.begin(), bound.end(), [&](const CurveTarget* in_t) { return same(*in_t, curve.m_target); });
            if (found == bound.end()) {
                m_bindings.push_back(MakeBinding(curve.m_target, clip.m_name));
                bound.push_back(&curve.m_target);
                found = bound.end() - 1;
            }
            // Stored by clip and then by curve; Contribute finds the binding again with the same
            // pair of indices.
            m_curveBindings[c].push_back(static_cast<int>(found - bound.begin()));
        }
        for (const SpriteCurve& curve : clip.m_spriteCurves) {
            auto found = std::find_if(boundSprites.begin(), boundSprites.end(),
                                      [&](const CurveTarget* in_t) { return same(*in_t, curve.m_target); });
            if (found == boundSprites.end()) {
                SpriteBinding binding;
                Transform* target = curve.m_target.m_path.empty() ? &GetTransform() : GetTransform().Find(curve.m_target.m_path);
                if (target != nullptr) {
                    // The curve's component name is not consulted: a sprite renderer on the object
                    // is taken first, and an image only if there is none.
                    if (auto* renderer = target->GetObject().GetComponent<SpriteRenderer>()) {
                        // On a sprite binding these two properties only tell Apply which component
                        // type it holds; no colour is written through them.
                        binding.m_property = Property::SPRITE_COLOR;
                        binding.m_component = renderer;
                    } else if (auto* image = target->GetObject().GetComponent<Image>()) {
                        binding.m_property = Property::GRAPHIC_COLOR;
                        binding.m_component = image;
                    }
                }
                if (binding.m_property == Property::NONE) {
                    Log::Warning("Animator::Bind", "'{}': clip '{}' shows sprites on '{}', which has no sprite renderer or image; skipped",
                                 GetObject().GetName(), clip.m_name, curve.m_target.m_path);
                }
                // An unresolved target is stored too. This keeps the indices in step with
                // boundSprites and limits the warning to one per target.
                m_spriteBindings.push_back(std::move(binding));
                boundSprites.push_back(&curve.m_target);
                found = boundSprites.end() - 1;
            }
            m_spriteCurveBindings[c].push_back(static_cast<int>(found - boundSprites.begin()));
        }
    }

    // Behaviours: new instances for this animator.
    for (std::size_t l = 0; l < controller->GetLayers().size(); ++l) {
        const AnimatorController::Layer& layer = controller->GetLayers()[l];
        // m_behaviours is one flat list with an entry per state across all layers, and the offset
        // is where a layer begins. With layers of 3 and 2 states the offsets are 0 and 3, so state
        // 1 of layer 1 is entry 4.
        m_stateOffsets.push_back(static_cast<int>(m_behaviours.size()));
        for (const AnimatorController::State& state : layer.m_states) {
            // Added even for a state without behaviours, or the entries of later states would
            // shift.
            std::vector<std::unique_ptr<StateMachineBehaviour>>& behaviours = m_behaviours.emplace_back();
            for (const Json& json : state.m_data->m_behaviours) {
                ReadContext ctx{GetObject().GetName()};
                std::unique_ptr<StateMachineBehaviour> behaviour;
                // A null result counts as a failure, because Enter, Exit and StepLayer call
                // through each pointer without testing it.
                if (Codec<std::unique_ptr<StateMachineBehaviour>>::Read(json, behaviour, ctx) && behaviour != nullptr) {
                    behaviours.push_back(std::move(behaviour));
                } else {
                    Log::Warning("Animator::Bind", "'{}': a behaviour of state '{}' cannot be built ({}); skipped",
                                 GetObject().GetName(), state.m_data->m_name, ctx.GetError());
                }
            }
        }
        LayerState live;
        live.m_state = layer.m_defaultState;
        // The bottom layer has nothing below it to blend with, so its weight from the data is not
        // used.
        live.m_weight = l == 0 ? 1.0f : controller->m_layers[l].m_weight;
        m_layers.push_back(live);
    }
    // Runs only when all layers exist, because OnStateEnter receives this animator and may call
    // Play on another layer.
    for (std::size_t l = 0; l < m_layers.size(); ++l) Enter(static_cast<int>(l), m_layers[l].m_state);
}

// Resolves one target to its object or component and, for the built-in kinds, reads the present
// value as the default from which Contribute measures. A binding that stays at Property::NONE is
// kept but not animated. The clip name serves only the warning, and is that of the first clip with
// this target.
Animator::Binding Animator::MakeBinding(const CurveTarget& in_target, const std::string& in_clip) {
    Binding binding;
    Transform* transform = in_target.m_path.empty() ? &GetTransform() : GetTransform().Find(in_target.m_path);
    SceneObject* object = transform != nullptr ? &transform->GetObject() : nullptr;
    const std::string& kind = in_target.m_component;
    const std::string& property = in_target.m_property;
    auto copy = [&](const float* in_values, int in_count) { std::copy(in_values, in_values + in_count, binding.m_default); };
    if (object != nullptr) {
        binding.m_object = object;
        if (kind == "Transform" || kind == "RectTransform") {
            const Transform& t = object->GetTransform();
            // Null on a plain Transform, which makes the two rect properties below unavailable
            // there; the other three work under either name.
            auto* rect = dynamic_cast<RectTransform*>(&object->GetTransform());
            if (property == "localPosition") {
                binding.m_property = Property::POSITION;
                copy(&t.GetLocalPosition().x, 3);
            } else if (property == "localEulerAngles") {
                binding.m_property = Property::EULER;
                const glm::vec3 euler = t.GetLocalEulerAngles();
                copy(&euler.x, 3);
            } else if (property == "localScale") {
                binding.m_property = Property::SCALE;
                copy(&t.GetLocalScale().x, 3);
            } else if (rect != nullptr && property == "anchoredPosition") {
                binding.m_property = Property::ANCHORED_POSITION;
                const glm::vec2 value = rect->GetAnchoredPosition();
                copy(&value.x, 2);
            } else if (rect != nullptr && property == "sizeDelta") {
                binding.m_property = Property::SIZE_DELTA;
                const glm::vec2 value = rect->GetSizeDelta();
                copy(&value.x, 2);
            }
        } else if (kind == "SceneObject" && property == "active") {
            binding.m_property = Property::ACTIVE;
            // The flag is blended as a number; Apply turns it back into a flag at 0.5.
            binding.m_default[0] = object->IsActiveSelf() ? 1.0f : 0.0f;
        } else if (kind == "SpriteRenderer") {
            if (auto* renderer = object->GetComponent<SpriteRenderer>()) {
                binding.m_component = renderer;
                binding.m_property = property == "color" ? Property::SPRITE_COLOR : property == "alpha" ? Property::SPRITE_ALPHA : Property::NONE;
                copy(&renderer->GetColor().x, 4);
                // The copy put red in slot 0, but an alpha curve has its single number there, so
                // the alpha must replace it. Apply reads only slot 0 for this property.
                if (binding.m_property == Property::SPRITE_ALPHA) binding.m_default[0] = renderer->GetColor().a;
            }
        } else if (kind == "Graphic" || kind == "Image" || kind == "RawImage" || kind == "Text") {
            // Whichever of the four names the curve gives, the lookup is for a Graphic.
            if (auto* graphic = object->GetComponent<Graphic>()) {
                binding.m_component = graphic;
                binding.m_property = property == "color" ? Property::GRAPHIC_COLOR : property == "alpha" ? Property::GRAPHIC_ALPHA : Property::NONE;
                copy(&graphic->GetColor().x, 4);
                if (binding.m_property == Property::GRAPHIC_ALPHA) binding.m_default[0] = graphic->GetColor().a;
            }
        } else if (kind == "CanvasGroup") {
            if (auto* group = object->GetComponent<CanvasGroup>(); group != nullptr && property == "alpha") {
                binding.m_component = group;
                binding.m_property = Property::GROUP_ALPHA;
                binding.m_default[0] = group->GetAlpha();
            }
        } else if (const ComponentRegistry::Entry* entry = GetWorld().GetComponentRegistry().Find(kind)) {
            for (const std::unique_ptr<Component>& component : object->GetComponents()) {
                // The component's exact type must match, so a class derived from the registered
                // one does not count. The first match that has the field is taken.
                if (std::type_index(typeid(*component)) == entry->m_type && entry->m_hasField(property)) {
                    binding.m_component = component.get();
                    binding.m_property = Property::FIELD;
                    binding.m_field = property;
                    break;
                }
            }
        }
    }
    // An object that exists but lacks the component or the property ends here too, not only a path
    // that finds nothing.
    if (binding.m_property == Property::NONE) {
        Log::Warning("Animator::Bind", "'{}': clip '{}' animates {}.{} on '{}', which is not there; that curve is skipped",
                     GetObject().GetName(), in_clip, kind, property, in_target.m_path);
    }
    std::copy(binding.m_default, binding.m_default + 4, binding.m_value);
    return binding;
}

// in_state counts within its layer. The span points into m_behaviours, so it holds only until the
// next Bind.
std::span<std::unique_ptr<StateMachineBehaviour>> Animator::BehavioursOf(int in_layer, int in_state) {
    return m_behaviours[static_cast<std::size_t>(m_stateOffsets[in_layer] + in_state)];
}

// ---------------------------------------------------------------------------------------------
// Parameters

Animator::Parameter* Animator::FindParameter(std::string_view in_name, bool in_warn) {
    for (Parameter& parameter : m_parameters) {
        if (parameter.m_name == in_name) return &parameter;
    }
    // Each unknown name is reported once, however often it is set. Bind leaves m_warned alone, so
    // the name stays quiet after a change of controller.
    if (in_warn && std::find(m_warned.begin(), m_warned.end(), in_name) == m_warned.end()) {
        m_warned.emplace_back(in_name);
        Log::Warning("Animator::SetParameter", "'{}': its controller has no parameter '{}'; ignored", GetObject().GetName(), in_name);
    }
    return nullptr;
}

// An unknown id gives null without a warning, unlike the lookup by name.
Animator::Parameter* Animator::FindParameter(int in_id) {
    for (Parameter& parameter : m_parameters) {
        if (parameter.m_hash == in_id) return &parameter;
    }
    return nullptr;
}

// With a controller, an unknown name is refused; without one it is added, so the value can be read
// back until a Bind with a controller replaces the list. in_type matters only for an added
// parameter: an existing one keeps its type and takes the number as given.
void Animator::SetValue(std::string_view in_name, AnimatorParameterType in_type, float in_value) {
    Parameter* parameter = FindParameter(in_name, m_controller != nullptr);
    if (parameter == nullptr) {
        if (m_controller != nullptr) return;
        parameter = &m_parameters.emplace_back(Parameter{std::string(in_name), AnimatorHash(in_name), in_type, 0.0f});
    }
    parameter->m_value = in_value;
}

void Animator::SetBool(std::string_view in_name, bool in_value) { SetValue(in_name, AnimatorParameterType::BOOL, in_value ? 1.0f : 0.0f); }
void Animator::SetInteger(std::string_view in_name, int in_value) {
    // Parameters of every type are held as floats, so whole numbers are exact only up to 16777216.
    SetValue(in_name, AnimatorParameterType::INT, static_cast<float>(in_value));
}
void Animator::SetFloat(std::string_view in_name, float in_value) { SetValue(in_name, AnimatorParameterType::FLOAT, in_value); }
void Animator::SetTrigger(std::string_view in_name) { SetValue(in_name, AnimatorParameterType::TRIGGER, 1.0f); }
void Animator::ResetTrigger(std::string_view in_name) {
    // A missing name passes without the warning that SetTrigger would give.
    if (Parameter* parameter = FindParameter(in_name, false)) parameter->m_value = 0.0f;
}

// The id is the AnimatorHash of the name. The setters by id never add a parameter, so without a
// controller they reach only those already set by name.
void Animator::SetBool(int in_id, bool in_value) {
    if (Parameter* parameter = FindParameter(in_id)) parameter->m_value = in_value ? 1.0f : 0.0f;
}
void Animator::SetInteger(int in_id, int in_value) {
    if (Parameter* parameter = FindParameter(in_id)) parameter->m_value = static_cast<float>(in_value);
}
void Animator::SetFloat(int in_id, float in_value) {
    if (Parameter* parameter = FindParameter(in_id)) parameter->m_value = in_value;
}
void Animator::SetTrigger(int in_id) {
    if (Parameter* parameter = FindParameter(in_id)) parameter->m_value = 1.0f;
}

bool Animator::GetBool(std::string_view in_name) const {
    // The cast is there to share the lookup; with in_warn false it changes nothing.
    const Parameter* parameter = const_cast<Animator*>(this)->FindParameter(in_name, false);
    return parameter != nullptr && parameter->m_value != 0.0f;
}
int Animator::GetInteger(std::string_view in_name) const {
    const Parameter* parameter = const_cast<Animator*>(this)->FindParameter(in_name, false);
    // Rounds to the nearest whole number, so a parameter set to 2.6 through SetFloat reads as 3.
    return parameter != nullptr ? static_cast<int>(std::lround(parameter->m_value)) : 0;
}
float Animator::GetFloat(std::string_view in_name) const {
    const Parameter* parameter = const_cast<Animator*>(this)->FindParameter(in_name, false);
    return parameter != nullptr ? parameter->m_value : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// States and transitions

AnimatorStateInfo Animator::InfoOf(int in_layer, int in_state, float in_time) const {
    // Both indices must be valid, as no check is made here; the public getters test the layer
    // first.
    const AnimatorController::State& state = m_controller->GetLayers()[in_layer].m_states[in_state];
    AnimatorStateInfo info;
    info.m_fullPathHash = state.m_fullPathHash;
    info.m_shortNameHash = state.m_nameHash;
    info.m_length = state.m_clip != nullptr ? state.m_clip->m_length : 0.0f;
    // in_time is the running time, not wrapped: 3 seconds into a looping clip of 2 gives 1.5. A
    // state without a clip counts as finished at 1, so exit times up to 1 are met at once.
    info.m_normalizedTime = info.m_length > 0.0f ? in_time / info.m_length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int in_layer) const {
    if (in_layer < 0 || in_layer >= GetLayerCount()) return {};
    // During a blended transition this is still the state being left; the one being entered comes
    // from GetNextAnimatorStateInfo.
    return InfoOf(in_layer, m_layers[in_layer].m_state, m_layers[in_layer].m_time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int in_layer) const {
    if (!IsInTransition(in_layer)) return {};
    return InfoOf(in_layer, m_layers[in_layer].m_next, m_layers[in_layer].m_nextTime);
}

bool Animator::IsInTransition(int in_layer) const {
    // m_next is -1 except during a blended transition. An instant one replaces m_state directly
    // and does not show here.
    return in_layer >= 0 && in_layer < GetLayerCount() && m_layers[in_layer].m_next >= 0;
}

float Animator::GetLayerWeight(int in_layer) const {
    return in_layer >= 0 && in_layer < GetLayerCount() ? m_layers[in_layer].m_weight : 0.0f;
}

void Animator::SetLayerWeight(int in_layer, float in_weight) {
    // A weight for layer 0 is stored and can be read back, but Evaluate treats that layer as 1.
    if (in_layer >= 0 && in_layer < GetLayerCount()) m_layers[in_layer].m_weight = std::clamp(in_weight, 0.0f, 1.0f);
}

// The info describes time 0 even when Play starts the state part way through.
void Animator::Enter(int in_layer, int in_state) {
    // Copy the info: a behaviour may Play another state and change the layer.
    const AnimatorStateInfo info = InfoOf(in_layer, in_state, 0.0f);
    for (std::unique_ptr<StateMachineBehaviour>& behaviour : BehavioursOf(in_layer, in_state)) {
        behaviour->OnStateEnter(*this, info, in_layer);
    }
}

void Animator::Exit(int in_layer, int in_state) {
    const AnimatorStateInfo info = InfoOf(in_layer, in_state, m_layers[in_layer].m_time);
    for (std::unique_ptr<StateMachineBehaviour>& behaviour : BehavioursOf(in_layer, in_state)) {
        behaviour->OnStateExit(*this, info, in_layer);
    }
}

void Animator::Play(std::string_view in_state, int in_layer, float in_normalizedTime) {
    Play(AnimatorHash(in_state), in_layer, in_normalizedTime);
}

// Switches at once, without a blend. The hash may be that of the full path or of the short name; a
// negative layer searches them all and the first match wins. A running transition is dropped and
// its target exited. Playing the state that is already current only moves its time, with no exit
// or enter for it.
void Animator::Play(int in_stateHash, int in_layer, float in_normalizedTime) {
    if (m_controller == nullptr) return;
    for (int l = 0; l < GetLayerCount(); ++l) {
        if (in_layer >= 0 && l != in_layer) continue;
        const std::vector<AnimatorController::State>& states = m_controller->GetLayers()[l].m_states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].m_fullPathHash != in_stateHash && states[s].m_nameHash != in_stateHash) continue;
            LayerState& layer = m_layers[l];
            const int state = static_cast<int>(s);
            const float length = states[s].m_clip != nullptr ? states[s].m_clip->m_length : 0.0f;
            if (layer.m_next >= 0) {
                Exit(l, layer.m_next);
                layer.m_next = -1;
            }
            const bool changes = layer.m_state != state;
            if (changes) Exit(l, layer.m_state);
            layer.m_state = state;
            // 0.5 on a clip of 2 seconds starts at 1 second; a state without a clip starts at 0.
            layer.m_time = in_normalizedTime * length;
            if (changes) Enter(l, state);
            return;
        }
    }
    Log::Warning("Animator::Play", "'{}': no state with hash {} on layer {}; nothing changes", GetObject().GetName(), in_stateHash, in_layer);
}

// All conditions must hold. An empty list holds too, which lets a transition with only an exit
// time pass.
bool Animator::ConditionsHold(const AnimatorController::Transition& in_transition) const {
    for (const AnimatorController::Condition& condition : in_transition.m_conditions) {
        const float value = m_parameters[static_cast<std::size_t>(condition.m_parameter)].m_value;
        bool holds = false;
        switch (condition.m_mode) {
        // IF and IF_NOT test against zero and ignore the threshold. GREATER and LESS are strict:
        // with threshold 3, a value of 3 meets neither.
        case AnimatorConditionMode::IF: holds = value != 0.0f; break;
        case AnimatorConditionMode::IF_NOT: holds = value == 0.0f; break;
        case AnimatorConditionMode::GREATER: holds = value > condition.m_threshold; break;
        case AnimatorConditionMode::LESS: holds = value < condition.m_threshold; break;
        case AnimatorConditionMode::EQUALS: holds = value == condition.m_threshold; break;
        case AnimatorConditionMode::NOT_EQUAL: holds = value != condition.m_threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named by the transition being taken; others stay set until a transition
// uses them or ResetTrigger is called. BOOL parameters keep their value.
void Animator::ConsumeTriggers(const AnimatorController::Transition& in_transition) {
    for (const AnimatorController::Condition& condition : in_transition.m_conditions) {
        Parameter& parameter = m_parameters[static_cast<std::size_t>(condition.m_parameter)];
        if (parameter.m_type == AnimatorParameterType::TRIGGER) parameter.m_value = 0.0f;
    }
}

void Animator::StartTransition(int in_layer, const AnimatorController::Transition& in_transition) {
    // Done before the behaviours run, so one that sets the same trigger again in OnStateEnter
    // keeps it set.
    ConsumeTriggers(in_transition);
    LayerState& layer = m_layers[in_layer];
    // An instant change exits the old state and then enters the new. Handling zero here also means
    // m_next is set only with a positive duration, by which Evaluate divides.
    if (in_transition.m_data->m_duration <= 0.0f) {
        Exit(in_layer, layer.m_state);
        layer.m_state = in_transition.m_to;
        layer.m_time = 0.0f;
        Enter(in_layer, in_transition.m_to);
        return;
    }
    // m_state stays the old state while both play. The new one is entered now and the old one
    // exited only when the blend ends, the reverse of the instant order.
    layer.m_next = in_transition.m_to;
    layer.m_nextTime = 0.0f;
    layer.m_transitionTime = 0.0f;
    layer.m_transitionDuration = in_transition.m_data->m_duration;
    Enter(in_layer, in_transition.m_to);
}

// Advances the times and fires their events, ends a finished transition, looks for a new one, and
// last updates the behaviours of the state that is then current.
void Animator::StepLayer(int in_layer, float in_deltaTime) {
    const AnimatorController::Layer& data = m_controller->GetLayers()[in_layer];
    LayerState& layer = m_layers[in_layer];
    const AnimatorController::State& current = data.m_states[layer.m_state];
    const float before = layer.m_time;
    // The time keeps growing over the passes of a loop; PassTime wraps it only for sampling, and
    // FireEvents needs it unwrapped.
    layer.m_time += in_deltaTime * current.m_data->m_speed;
    if (current.m_clip != nullptr) FireEvents(in_layer, layer.m_state, before, layer.m_time);
    if (layer.m_next >= 0) {
        const AnimatorController::State& next = data.m_states[layer.m_next];
        const float nextBefore = layer.m_nextTime;
        layer.m_nextTime += in_deltaTime * next.m_data->m_speed;
        if (next.m_clip != nullptr) FireEvents(in_layer, layer.m_next, nextBefore, layer.m_nextTime);
        // The blend runs on the plain step; the speeds of the two states do not stretch it.
        layer.m_transitionTime += in_deltaTime;
        if (layer.m_transitionTime >= layer.m_transitionDuration) {
            // Must come before the layer is overwritten, since Exit reads the leaving state's time
            // from m_time.
            Exit(in_layer, layer.m_state);
            layer.m_state = layer.m_next;
            // The new state goes on from the time it gained while blending: after 0.25 seconds at
            // speed 1 it continues at 0.25, not at 0.
            layer.m_time = layer.m_nextTime;
            layer.m_next = -1;
        }
    }
    // Tested afresh rather than as an else, so a transition that ended just above can be followed
    // by another in the same step. While one is running, no other is considered.
    if (layer.m_next < 0) {
        const float normalized = InfoOf(in_layer, layer.m_state, layer.m_time).m_normalizedTime;
        // List order is priority: the first transition that passes is taken, and at most one
        // starts per layer and step.
        for (const AnimatorController::Transition& transition : data.m_transitions) {
            if (transition.m_from >= 0 && transition.m_from != layer.m_state) continue;
            // A negative m_from stands for any state. Without this test such a transition would
            // restart its own target for as long as its conditions held.
            if (transition.m_from < 0 && transition.m_to == layer.m_state && !transition.m_data->m_canTransitionToSelf) continue;
            const bool exitTime = transition.m_data->m_hasExitTime;
            if (!exitTime && transition.m_conditions.empty()) continue;  // would fire at once, every update
            // An exit time of 0.9 on a clip of 2 seconds is met from 1.8 seconds on. The time is
            // not wrapped, so it stays met on later passes of a loop.
            if (exitTime && normalized < transition.m_data->m_exitTime) continue;
            if (!ConditionsHold(transition)) continue;
            StartTransition(in_layer, transition);
            break;
        }
    }
    // Info and state are taken before the loop, so a behaviour that calls Play does not change
    // what the remaining ones are told.
    const AnimatorStateInfo info = InfoOf(in_layer, layer.m_state, layer.m_time);
    const int state = layer.m_state;
    for (std::unique_ptr<StateMachineBehaviour>& behaviour : BehavioursOf(in_layer, state)) {
        behaviour->OnStateUpdate(*this, info, in_layer);
    }
}

void Animator::FireEvents(int in_layer, int in_state, float in_from, float in_to) {
    // The state must have a clip; StepLayer checks this before calling.
    const AnimationClip& clip = *m_controller->GetLayers()[in_layer].m_states[in_state].m_clip;
    // A step of zero length fires nothing, so a stopped clock does not repeat events.
    if (clip.m_events.empty() || in_to <= in_from || clip.m_length <= 0.0f) return;
    // Events in (from, to], pass by pass; an event at 0 fires as a pass starts.
    const int firstPass = static_cast<int>(std::floor(in_from / clip.m_length));
    // With a looping clip of length 1, an event at 0.25 and a step from 0.9 to 1.3, passes 0 and 1
    // are examined and the event fires once, at 1.25. A clip that does not loop has pass 0 only,
    // so nothing fires beyond its end.
    const int lastPass = clip.m_loop ? static_cast<int>(std::floor(in_to / clip.m_length)) : 0;
    for (int pass = std::max(firstPass, 0); pass <= lastPass; ++pass) {
        const float base = static_cast<float>(pass) * clip.m_length;
        for (const AnimationEvent& event : clip.m_events) {
            const float at = base + event.m_time;
            // The start is excluded and the end included, so an event on the border of two steps
            // fires only in the first. Time 0 has no step before it, hence the extra case.
            const bool inside = (at > in_from || (in_from == 0.0f && at == 0.0f)) && at <= in_to;
            if (!inside) continue;
            // Only components on the animator's own object are asked; those on its children are
            // not.
            for (const std::unique_ptr<Component>& component : GetObject().GetComponents()) {
                if (auto* handler = dynamic_cast<IAnimationEventHandler*>(component.get())) handler->OnAnimationEvent(event);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling, blending and writing

void Animator::Contribute(int in_layer, int in_state, float in_time, float in_weight) {
    const AnimatorController::State& state = m_controller->GetLayers()[in_layer].m_states[in_state];
    // A weight of 0 would change no number, and this is the weight of the next state as its blend
    // begins.
    if (state.m_clip == nullptr || in_weight <= 0.0f) return;
    const AnimationClip& clip = *state.m_clip;
    // The state's clip is an element of m_clips, so the distance from the start of that array is
    // the index Bind used for its tables.
    const std::size_t clipIndex = static_cast<std::size_t>(&clip - m_controller->m_clips.data());
    const float time = clip.PassTime(in_time);
    float sample[4];
    for (std::size_t c = 0; c < clip.m_curves.size(); ++c) {
        const FloatCurve& curve = clip.m_curves[c];
        Binding& binding = m_bindings[static_cast<std::size_t>(m_curveBindings[clipIndex][c])];
        if (binding.m_property == Property::NONE) continue;
        // The first curve to reach a binding in this layer starts it from the default; later ones
        // add to it.
        if (!binding.m_layerTouched) {
            std::copy(binding.m_default, binding.m_default + 4, binding.m_layerValue);
            binding.m_layerTouched = true;
        }
        const int width = std::min(curve.GetWidth(), 4);
        curve.Sample(time, sample);
        // Each state adds its weighted distance from the default. With default 1, a sample of 2 at
        // weight 0.75 and one of 4 at 0.25 give 1 + 0.75 + 0.75 = 2.5. If only the first state
        // animates the property the result is 1.75, so the missing share falls to the default.
        for (int i = 0; i < width; ++i) binding.m_layerValue[i] += (sample[i] - binding.m_default[i]) * in_weight;
    }
    for (std::size_t c = 0; c < clip.m_spriteCurves.size(); ++c) {
        SpriteBinding& binding = m_spriteBindings[static_cast<std::size_t>(m_spriteCurveBindings[clipIndex][c])];
        const int key = clip.m_spriteCurves[c].KeyAt(time);
        // Sprites cannot be mixed, so the greatest weight wins. A tie goes to the later call, so
        // at an even blend the next state's sprite shows.
        if (key < 0 || in_weight < binding.m_chosenWeight) continue;
        binding.m_chosen = clip.m_spriteCurves[c].m_keys[static_cast<std::size_t>(key)].m_sprite.get();
        binding.m_chosenShared = clip.m_spriteCurves[c].m_keys[static_cast<std::size_t>(key)].m_sprite;
        binding.m_chosenWeight = in_weight;
    }
}

void Animator::Evaluate() {
    // Starts from the defaults each time, so nothing builds up from one update to the next.
    for (Binding& binding : m_bindings) {
        std::copy(binding.m_default, binding.m_default + 4, binding.m_value);
        binding.m_touched = false;
    }
    // Marks that no sprite has been chosen yet; being below any real weight, it lets the first key
    // found win.
    for (SpriteBinding& binding : m_spriteBindings) binding.m_chosenWeight = -1.0f;
    for (int l = 0; l < GetLayerCount(); ++l) {
        const LayerState& layer = m_layers[l];
        for (Binding& binding : m_bindings) binding.m_layerTouched = false;
        // 0.1 seconds into a transition of 0.4 gives 0.25, so the current state counts 0.75 and
        // the next 0.25.
        const float blend = layer.m_next >= 0 ? std::clamp(layer.m_transitionTime / layer.m_transitionDuration, 0.0f, 1.0f) : 0.0f;
        Contribute(l, layer.m_state, layer.m_time, 1.0f - blend);
        if (layer.m_next >= 0) Contribute(l, layer.m_next, layer.m_nextTime, blend);
        // Each layer overrides those below it by its weight.
        const float weight = l == 0 ? 1.0f : layer.m_weight;
        for (Binding& binding : m_bindings) {
            // A property this layer does not animate keeps the value from the layers below.
            if (!binding.m_layerTouched) continue;
            // With weight 0.5, a value of 2 from below and 4 from this layer give 3.
            for (int i = 0; i < 4; ++i) binding.m_value[i] += (binding.m_layerValue[i] - binding.m_value[i]) * weight;
            binding.m_touched = true;
        }
    }
}

void Animator::Apply() {
    for (Binding& binding : m_bindings) {
        // A property that no playing clip animates is not written, so it keeps its last value
        // rather than going back to the default.
        if (!binding.m_touched) continue;
        // An unchanged result is not written again. A value set by other code therefore stays
        // until the animated one changes.
        if (binding.m_hasApplied && std::equal(binding.m_value, binding.m_value + 4, binding.m_applied)) continue;
        SceneObject* object = binding.m_object.Get();
        Component* component = binding.m_component.Get();
        // The target was found at Bind and may be gone since, so both handles are resolved anew on
        // each write.
        if (object == nullptr) continue;
        std::copy(binding.m_value, binding.m_value + 4, binding.m_applied);
        binding.m_hasApplied = true;
        const float* v = binding.m_value;
        switch (binding.m_property) {
        case Property::NONE: break;
        case Property::POSITION: object->GetTransform().SetLocalPosition({v[0], v[1], v[2]}); break;
        case Property::EULER: object->GetTransform().SetLocalEulerAngles({v[0], v[1], v[2]}); break;
        case Property::SCALE: object->GetTransform().SetLocalScale({v[0], v[1], v[2]}); break;
        case Property::ANCHORED_POSITION:
            // The cast relies on MakeBinding, which gives out the two rect properties only after
            // finding a RectTransform.
            static_cast<RectTransform&>(object->GetTransform()).SetAnchoredPosition({v[0], v[1]});
            break;
        case Property::SIZE_DELTA: static_cast<RectTransform&>(object->GetTransform()).SetSizeDelta({v[0], v[1]}); break;
        case Property::ACTIVE: object->SetActive(v[0] >= 0.5f); break;
        case Property::SPRITE_COLOR:
        case Property::SPRITE_ALPHA:
            if (auto* renderer = static_cast<SpriteRenderer*>(component)) {
                glm::vec4 colour = renderer->GetColor();
                // An alpha curve keeps the red, green and blue that the component has now, so
                // other code can tint it meanwhile.
                if (binding.m_property == Property::SPRITE_ALPHA) colour.a = v[0]; else colour = {v[0], v[1], v[2], v[3]};
                renderer->SetColor(colour);
            }
            break;
        case Property::GRAPHIC_COLOR:
        case Property::GRAPHIC_ALPHA:
            if (auto* graphic = static_cast<Graphic*>(component)) {
                glm::vec4 colour = graphic->GetColor();
                if (binding.m_property == Property::GRAPHIC_ALPHA) colour.a = v[0]; else colour = {v[0], v[1], v[2], v[3]};
                graphic->SetColor(colour);
            }
            break;
        case Property::GROUP_ALPHA:
            if (auto* group = static_cast<CanvasGroup*>(component)) group->SetAlpha(v[0]);
            break;
        case Property::FIELD:
            if (component != nullptr) {
                if (const ComponentRegistry::Entry* entry = GetWorld().GetComponentRegistry().Find(typeid(*component))) {
                    // A field takes a single number, so only the first value of the curve is used.
                    entry->m_setNumber(*component, binding.m_field, v[0]);
                }
            }
            break;
        }
    }
    for (SpriteBinding& binding : m_spriteBindings) {
        // The raw pointer is enough to notice a change; the shared one is handed over below. With
        // no sprite chosen, the last one stays.
        if (binding.m_chosenWeight < 0.0f || binding.m_chosen == binding.m_applied) continue;
        Component* component = binding.m_component.Get();
        if (component == nullptr) continue;
        binding.m_applied = binding.m_chosen;
        if (binding.m_property == Property::SPRITE_COLOR) {
            static_cast<SpriteRenderer*>(component)->SetSprite(binding.m_chosenShared);
        } else {
            static_cast<Image*>(component)->SetSprite(binding.m_chosenShared);
        }
    }
}

void Animator::Update(float in_deltaTime) {
    if (m_controller == nullptr || m_layers.empty()) return;
    // All layers step before anything is blended. A parameter set by a behaviour of layer 0 is
    // seen by layer 1 in this same update, while one set from layer 1 reaches layer 0's
    // transitions in the next.
    for (int l = 0; l < GetLayerCount(); ++l) StepLayer(l, in_deltaTime);
    Evaluate();
    Apply();
}

void Animator::Animate(float in_deltaTime, float in_unscaledDeltaTime) {
    // With UNSCALED_TIME the animator follows real time, so it keeps playing when game time is
    // slowed or stopped.
    Update(m_updateMode == UpdateMode::UNSCALED_TIME ? in_unscaledDeltaTime : in_deltaTime);
}

} // namespace engine
