/*
 * Turns pointer events into state changes and signals for buttons, toggles and sliders, and shows
 * that state on their graphics. Event handlers check IsInteractable when the event arrives, then
 * change a value through a setter that raises the signal. The visuals are refreshed separately in
 * OnLateFrame, which reads the current fields, so a value written directly shows as well. A
 * subclass that overrides OnLateFrame has to call ApplyTransition itself to keep its tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Selectable

void Selectable::DescribeFields(FieldList<Selectable>& out_fields) {
    out_fields.Add("m_interactable", &Selectable::m_interactable)
        .Add("m_transition", &Selectable::m_transition)
        .Add("m_normalColor", &Selectable::m_normalColor)
        .Add("m_pressedColor", &Selectable::m_pressedColor)
        .Add("m_disabledColor", &Selectable::m_disabledColor)
        .Add("m_targetGraphic", &Selectable::m_targetGraphic);
}

// Three conditions must hold: the control's own flag, its active and enabled state, and the
// combined result of the canvas groups.
bool Selectable::IsInteractable() const {
    return m_interactable && IsActiveAndEnabled() && CanvasGroup::Of(GetObject()).m_interactable;
}

Graphic* Selectable::GetTargetGraphic() const {
    if (Graphic* graphic = m_targetGraphic.Get()) return graphic;
    return GetComponent<Graphic>();
}

// A press that begins while the control is not interactable is never recorded, so enabling it
// under a held pointer doesn't show it as pressed.
void Selectable::OnPointerDown(PointerEventData&) { m_pressed = IsInteractable(); }

void Selectable::OnPointerUp(PointerEventData&) { m_pressed = false; }

// A switched-off control leaves its graphic in the normal colour.
void Selectable::OnDisabled() {
    // Clears the press so that the control does not come back looking pressed. The normal colour
    // is set directly because ApplyTransition would choose the disabled one.
    m_pressed = false;
    if (Graphic* graphic = GetTargetGraphic(); graphic != nullptr && m_transition == SelectableTransition::COLOR_TINT) {
        graphic->SetTint(m_normalColor);
    }
}

void Selectable::ApplyTransition() {
    if (m_transition != SelectableTransition::COLOR_TINT) return;
    Graphic* graphic = GetTargetGraphic();
    if (graphic == nullptr) return;
    // Disabled takes precedence over pressed, so a control switched off during a press shows it
    // immediately.
    graphic->SetTint(!IsInteractable() ? m_disabledColor : m_pressed ? m_pressedColor : m_normalColor);
}

// ---------------------------------------------------------------------------------------------
// Button

void Button::DescribeFields(FieldList<Button>& out_fields) {
    // Adds no fields of its own; the inherited ones carry all its settings.
    out_fields.Inherit<Selectable>();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) m_onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle

void Toggle::DescribeFields(FieldList<Toggle>& out_fields) {
    out_fields.Inherit<Selectable>().Add("m_isOn", &Toggle::m_isOn).Add("m_graphic", &Toggle::m_graphic);
}

void Toggle::SetIsOn(bool in_on) {
    // Setting the same value raises nothing, which also ends the loop when two toggles update each
    // other. The new value is stored before the signal, so listeners already read it from IsOn.
    if (m_isOn == in_on) return;
    m_isOn = in_on;
    m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool in_on) { m_isOn = in_on; }

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnLateFrame() {
    ApplyTransition();
    if (Graphic* check = m_graphic.Get()) check->SetEnabled(m_isOn);
}

// ---------------------------------------------------------------------------------------------
// Slider

void Slider::DescribeFields(FieldList<Slider>& out_fields) {
    out_fields.Inherit<Selectable>()
        .Add("m_minValue", &Slider::m_minValue)
        .Add("m_maxValue", &Slider::m_maxValue)
        .Add("m_value", &Slider::m_value)
        .Add("m_wholeNumbers", &Slider::m_wholeNumbers)
        .Add("m_direction", &Slider::m_direction)
        .Add("m_fillRect", &Slider::m_fillRect)
        .Add("m_handleRect", &Slider::m_handleRect);
}

void Slider::SetValue(float in_value) {
    // std::clamp needs its limits in order, and m_minValue may be the larger one on a reversed
    // range.
    float value = std::clamp(in_value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    if (m_wholeNumbers) value = std::round(value);
    // With whole numbers, a drag raises the signal only when it reaches another step, not for each
    // pointer move.
    if (value == m_value) return;
    m_value = value;
    m_onValueChanged.Invoke(m_value);
}

float Slider::GetNormalizedValue() const {
    // Equal limits would divide by zero. A reversed range works, as both differences change sign:
    // from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    if (m_maxValue == m_minValue) return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::OnPointerDown(PointerEventData& io_event) {
    // The base records the press for the tint; then the value jumps to the pointer without waiting
    // for a drag.
    Selectable::OnPointerDown(io_event);
    if (IsInteractable()) SetFromPointer(io_event.m_position);
}

void Slider::OnDrag(PointerEventData& io_event) {
    if (IsInteractable()) SetFromPointer(io_event.m_position);
}

void Slider::SetFromPointer(glm::vec2 in_screen) {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    glm::vec3 world;
    if (rect == nullptr || canvas == nullptr || !canvas->ScreenToCanvasPoint(in_screen, world)) return;
    const Rect area = rect->GetRect();
    const glm::vec2 local = glm::vec2(rect->InverseTransformPoint(world));
    const bool vertical = m_direction == SliderDirection::BOTTOM_TO_TOP || m_direction == SliderDirection::TOP_TO_BOTTOM;
    const int axis = vertical ? 1 : 0;
    // Example: a rect starting at -100 and 200 wide, with the pointer at local 50, gives 150 / 200
    // = 0.75, or 0.25 from right to left. The later clamp holds the value at an end when the
    // pointer leaves the rect.
    float t = area.m_size[axis] > 0.0f ? (local[axis] - area.m_min[axis]) / area.m_size[axis] : 0.0f;
    if (m_direction == SliderDirection::RIGHT_TO_LEFT || m_direction == SliderDirection::TOP_TO_BOTTOM) t = 1.0f - t;
    SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnLateFrame() {
    ApplyTransition();
    const float t = GetNormalizedValue();
    const bool vertical = m_direction == SliderDirection::BOTTOM_TO_TOP || m_direction == SliderDirection::TOP_TO_BOTTOM;
    const bool reverse = m_direction == SliderDirection::RIGHT_TO_LEFT || m_direction == SliderDirection::TOP_TO_BOTTOM;
    const int axis = vertical ? 1 : 0;
    if (SceneObject* fill = m_fillRect.Get()) {
        if (auto* rect = dynamic_cast<RectTransform*>(&fill->GetTransform())) {
            glm::vec2 min(0.0f), max(1.0f);
            // Example: at 0.25 the fill's anchors run from 0 to 0.25, or from 0.75 to 1 when
            // reversed. The other axis always spans 0 to 1.
            if (reverse) min[axis] = 1.0f - t; else max[axis] = t;
            rect->SetAnchorMin(min);
            rect->SetAnchorMax(max);
        }
    }
    if (SceneObject* handle = m_handleRect.Get()) {
        if (auto* rect = dynamic_cast<RectTransform*>(&handle->GetTransform())) {
            // Starts from the present anchors so that the handle keeps its own placement across
            // the slider; along it, both anchors meet at the value.
            glm::vec2 min = rect->GetAnchorMin(), max = rect->GetAnchorMax();
            min[axis] = max[axis] = reverse ? 1.0f - t : t;
            rect->SetAnchorMin(min);
            rect->SetAnchorMax(max);
        }
    }
}

} // namespace engine
