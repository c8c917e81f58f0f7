#pragma once
// The UI controls: Selectable is their base (interactable flag, combined with the canvas
// groups above; a colour tint of its target graphic for normal, pressed and disabled);
// Button raises its click signal; Toggle flips its value and shows its check graphic; Slider
// maps the pointer along its rect to a value between min and max and moves its fill and
// handle. Scene components on RectTransform objects. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic;

enum class SelectableTransition { NONE, COLOR_TINT };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool m_interactable = true;
    SelectableTransition m_transition = SelectableTransition::COLOR_TINT;
    glm::vec4 m_normalColor{1.0f};
    glm::vec4 m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> m_targetGraphic;  // none: the graphic on the same object

    static void DescribeFields(FieldList<Selectable>& out_fields);

    bool IsInteractableSelf() const { return m_interactable; }
    void SetInteractable(bool in_interactable) { m_interactable = in_interactable; }
    // Interactable, enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }
    Graphic* GetTargetGraphic() const;

    void OnPointerDown(PointerEventData& io_event) override;
    void OnPointerUp(PointerEventData& io_event) override;

protected:
    void OnLateFrame() override { ApplyTransition(); }
    void OnDisabled() override;
    void ApplyTransition();

private:
    bool m_pressed = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    static void DescribeFields(FieldList<Button>& out_fields);

    // Raised on a click while interactable.
    Signal<>& GetOnClick() { return m_onClick; }
    void OnPointerClick(PointerEventData& io_event) override;

private:
    Signal<> m_onClick;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool m_isOn = true;
    Ref<Graphic> m_graphic;  // shown while on

    static void DescribeFields(FieldList<Toggle>& out_fields);

    bool IsOn() const { return m_isOn; }
    // Sets the value; the signal is raised when it changes.
    void SetIsOn(bool in_on);
    void SetIsOnWithoutNotify(bool in_on);
    Signal<bool>& GetOnValueChanged() { return m_onValueChanged; }
    void OnPointerClick(PointerEventData& io_event) override;

protected:
    void OnLateFrame() override;

private:
    Signal<bool> m_onValueChanged;
};

enum class SliderDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

class Slider : public Selectable, public IDragHandler {
public:
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    SliderDirection m_direction = SliderDirection::LEFT_TO_RIGHT;
    Ref<SceneObject> m_fillRect;    // stretched from the start to the value
    Ref<SceneObject> m_handleRect;  // placed at the value

    static void DescribeFields(FieldList<Slider>& out_fields);

    float GetValue() const { return m_value; }
    // Clamped (and rounded for whole numbers); the signal is raised when it changes.
    void SetValue(float in_value);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float in_value) { SetValue(m_minValue + (m_maxValue - m_minValue) * in_value); }
    Signal<float>& GetOnValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& io_event) override;
    void OnDrag(PointerEventData& io_event) override;

protected:
    void OnLateFrame() override;

private:
    void SetFromPointer(glm::vec2 in_screen);
    Signal<float> m_onValueChanged;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::SelectableTransition, NONE, COLOR_TINT);
ENGINE_ENUM_NAMES(engine::SliderDirection, LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM);
