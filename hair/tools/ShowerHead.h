#pragma once
// The shower head and its pipe on the salon's screen: it springs in when the shower is picked,
// follows the finger while the water runs and swings away when another tool is chosen. The pipe
// always runs from the head up past the top of the canvas. A UI component under "UIHairSalon",
// found by the shower tool; main thread only.

#include "framework/tween/VectorTween.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine { class Canvas; class RectTransform; class SceneObject; }

namespace game {

class ShowerHead final : public engine::Component {
public:
    static constexpr float k_followTime = 0.1f;
    static constexpr float k_swingTime = 1.0f;

    engine::Ref<engine::SceneObject> m_showerHead;  // serialised
    engine::Ref<engine::SceneObject> m_showerPipe;  // serialised
    glm::vec2 m_defaultPosition{0.0f};               // serialised: anchored position when idle
    glm::vec2 m_disabledPosition{0.0f};              // serialised: anchored position put away
    static void DescribeFields(engine::FieldList<ShowerHead>& out_fields);

    // Towards the point under the finger (world space) over in_time.
    void MoveTo(glm::vec2 in_worldPoint, float in_time = k_followTime);
    void MoveToDefaultPosition();
    void MoveToDisabledPosition();
    void UpdatePipeSizeAndPos();
    bool IsDisabled() const { return m_isDisabled; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::RectTransform* Head() const;
    engine::RectTransform* Pipe() const;
    glm::vec2 CanvasSize() const;
    void Swing(glm::vec2 in_to, EasingType in_curve, bool in_disabled);

    engine::Ref<engine::Canvas> m_canvas;
    std::optional<Vector2Tween> m_tweenMovement;
    bool m_isDisabled = false;
};

} // namespace game
