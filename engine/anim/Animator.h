#pragma once
// The animator of a scene object: plays an AnimatorController on the object and its children.
// Game code sets its parameters ("isPressed", "doorOpen"); each update walks the layers'
// transitions on them, advances the states' clips, blends layers by weight, writes the animated
// properties (through their public setters, so dirty flags fire), sends animation events to
// the object's IAnimationEventHandler components and runs the states' behaviours. Advanced at
// the frame's ANIMATE stage on game time (or unscaled time) while live; an inactive animator
// stands still. Without a controller it only keeps the parameters it is given. A scene
// component; main thread only.

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/StateMachineBehaviour.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

class Animator final : public Component, public IAnimatorController, public IAnimated {
public:
    enum class UpdateMode { NORMAL, UNSCALED_TIME };

    std::shared_ptr<AnimatorController> m_controller;  // serialised: resource path
    UpdateMode m_updateMode = UpdateMode::NORMAL;       // serialised

    static void DescribeFields(FieldList<Animator>& out_fields);
    // The id of a parameter or state name, for the calls by id.
    static int StringToHash(std::string_view in_name) { return AnimatorHash(in_name); }

    // True once the component has been created with its object (and bound to its controller).
    bool IsInitialized() const { return m_initialized; }
    // Replaces the controller: parameters back to its defaults, every layer in its default state.
    void SetController(std::shared_ptr<AnimatorController> in_controller);

    // --- Parameters. With a controller, a name it lacks is logged once and ignored; without
    // one, a name not set before is added (that allocates once). Unknown names read 0 / false.
    void SetBool(std::string_view in_name, bool in_value);
    void SetBool(int in_id, bool in_value);
    bool GetBool(std::string_view in_name) const;
    void SetInteger(std::string_view in_name, int in_value) override;
    void SetInteger(int in_id, int in_value);
    int GetInteger(std::string_view in_name) const;
    void SetFloat(std::string_view in_name, float in_value);
    void SetFloat(int in_id, float in_value);
    float GetFloat(std::string_view in_name) const;
    // A trigger stays set until a transition consumes it (or ResetTrigger).
    void SetTrigger(std::string_view in_name);
    void SetTrigger(int in_id);
    void ResetTrigger(std::string_view in_name);

    // --- States
    // Jumps to the state (by name, or by full path or short name hash) on a layer (-1: the
    // first layer that has it) at a normalised time of its pass. An unknown state is logged.
    void Play(std::string_view in_state, int in_layer = -1, float in_normalizedTime = 0.0f);
    void Play(int in_stateHash, int in_layer, float in_normalizedTime) override;
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    float GetLayerWeight(int in_layer) const;
    void SetLayerWeight(int in_layer, float in_weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int in_layer) const;
    // The state a transition goes to; all zero when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int in_layer) const;
    bool IsInTransition(int in_layer) const;

    // One update by in_deltaTime seconds (the animate stage calls it; tests may call it).
    void Update(float in_deltaTime);
    void Animate(float in_deltaTime, float in_unscaledDeltaTime) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Parameter {
        std::string m_name;
        int m_hash = 0;
        AnimatorParameterType m_type = AnimatorParameterType::BOOL;
        float m_value = 0.0f;  // bools and triggers 0 or 1, integers exact up to 2^24
    };
    struct LayerState {
        int m_state = 0;
        float m_time = 0.0f;  // seconds into the state, by its speed
        int m_next = -1;      // the state a transition goes to, or -1
        float m_nextTime = 0.0f;
        float m_transitionTime = 0.0f;
        float m_transitionDuration = 0.0f;
        float m_weight = 1.0f;
    };
    enum class Property { NONE, POSITION, EULER, SCALE, ANCHORED_POSITION, SIZE_DELTA, SPRITE_COLOR, SPRITE_ALPHA,
                          GRAPHIC_COLOR, GRAPHIC_ALPHA, GROUP_ALPHA, ACTIVE, FIELD };
    struct Binding {
        Property m_property = Property::NONE;
        Ref<SceneObject> m_object;
        Ref<Component> m_component;
        std::string m_field;
        float m_default[4] = {};
        float m_value[4] = {};       // blended this update
        float m_layerValue[4] = {};  // of the layer being blended
        float m_applied[4] = {};
        bool m_layerTouched = false;
        bool m_touched = false;
        bool m_hasApplied = false;
    };
    struct SpriteBinding {
        Property m_property = Property::NONE;  // SPRITE_COLOR marks a sprite renderer, GRAPHIC_COLOR an image
        Ref<Component> m_component;
        const Sprite* m_chosen = nullptr;
        std::shared_ptr<Sprite> m_chosenShared;
        float m_chosenWeight = -1.0f;
        const Sprite* m_applied = nullptr;
    };

    void Bind();
    Binding MakeBinding(const CurveTarget& in_target, const std::string& in_clip);
    Parameter* FindParameter(std::string_view in_name, bool in_warn);
    Parameter* FindParameter(int in_id);
    void SetValue(std::string_view in_name, AnimatorParameterType in_type, float in_value);
    bool ConditionsHold(const AnimatorController::Transition& in_transition) const;
    void ConsumeTriggers(const AnimatorController::Transition& in_transition);
    void StepLayer(int in_layer, float in_deltaTime);
    void StartTransition(int in_layer, const AnimatorController::Transition& in_transition);
    void Enter(int in_layer, int in_state);
    void Exit(int in_layer, int in_state);
    AnimatorStateInfo InfoOf(int in_layer, int in_state, float in_time) const;
    void Contribute(int in_layer, int in_state, float in_time, float in_weight);
    void Evaluate();
    void Apply();
    void FireEvents(int in_layer, int in_state, float in_from, float in_to);
    std::span<std::unique_ptr<StateMachineBehaviour>> BehavioursOf(int in_layer, int in_state);

    bool m_initialized = false;
    bool m_registered = false;
    std::vector<Parameter> m_parameters;
    std::vector<std::string> m_warned;  // unknown names already logged
    std::vector<LayerState> m_layers;
    std::vector<int> m_stateOffsets;    // per layer: its first state in the flat lists below
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> m_behaviours;  // per state
    std::vector<Binding> m_bindings;
    std::vector<std::vector<int>> m_curveBindings;  // per clip, per curve: the binding
    std::vector<SpriteBinding> m_spriteBindings;
    std::vector<std::vector<int>> m_spriteCurveBindings;  // per clip, per sprite curve
};

} // namespace engine
ENGINE_ENUM_NAMES(engine::Animator::UpdateMode, NORMAL, UNSCALED_TIME);
