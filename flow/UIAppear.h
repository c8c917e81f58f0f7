#pragma once
// UIAppear slides a UI element between a hidden and a shown anchored position, optionally
// growing from nothing, and switches it off once hidden. UIAppearStaggeredList plays the
// UIAppear components below it one after another. Scene components on the GAME_UNSCALED
// clock; main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "flow/UIBMonoAnimated.h"
#include "framework/tween/FloatTween.h"
#include "framework/tween/VectorTween.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
} // namespace engine

namespace game {

class UIAppear final : public engine::Component, public IMonoBasedUIAnimation {
public:
    glm::vec3 HiddenPostion{0.0f};      // serialised; x and y are used
    glm::vec3 ShownPosition{0.0f};      // serialised
    bool AppearWithScaling = false;     // serialised
    engine::Ref<engine::SceneObject> Overlay;  // serialised; on while shown
    EasingType ShowEasing = EasingType::QUAD_EASE_OUT;  // serialised
    EasingType HideEasing = EasingType::QUAD_EASE_IN;   // serialised
    float AnimationTime = 0.15f;        // serialised
    bool StartDisabled = false;         // serialised

    static void DescribeFields(engine::FieldList<UIAppear>& out_fields);

    void ShowUI(bool in_show) override;
    void ShowUIInstant(bool in_show) override;
    bool IsTweening() const override;
    // The last requested state.
    bool IsShowing() const { return m_showing; }
    // The element's rect: its object's own transform, read on every call so it is never stale;
    // null on an object that is not under a canvas.
    engine::RectTransform* m_rectTrans() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void PlaceAt(const glm::vec3& in_position);
    void SetScale(float in_scale);

    bool m_showing = false;
    // Kept once finished, so a shown element has its end placement re-applied every frame.
    std::optional<Vector3Tween> m_posTween;
    std::optional<FloatTween> m_scaleTween;
};

class UIAppearStaggeredList final : public engine::Component, public IMonoBasedUIAnimation {
public:
    float animationDelay = 1.0f;  // serialised; seconds between two elements

    static void DescribeFields(engine::FieldList<UIAppearStaggeredList>& out_fields);

    void ShowUI(bool in_show) override;
    void ShowUIInstant(bool in_show) override;
    bool IsTweening() const override { return m_animating; }
    void ToggleUI() { ShowUI(!m_showing); }

protected:
    void OnCreate() override { CollectAppearUI(); }
    void OnFrame() override;

private:
    // The active UIAppear components on the object and below it.
    void CollectAppearUI();
    // Collects again when empty; with nothing to play, switches the list off and answers false.
    bool EnsureAppearUI();

    std::vector<engine::Ref<UIAppear>> m_appearUI;
    float m_animationTimer = 0.0f;
    bool m_animating = false;
    bool m_showing = false;
};

} // namespace game
