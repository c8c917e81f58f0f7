#pragma once
// The four show/hide tweens: a canvas group's alpha, a rect's anchored position, its z rotation
// and its uniform scale. Hidden and shown values are set in the scene.

#include "engine/core/Ref.h"
#include "flow/UIAnimationBase.h"
#include "framework/tween/FloatTween.h"
#include "framework/tween/VectorTween.h"

#include <glm/glm.hpp>

namespace engine { class CanvasGroup; class RectTransform; }

namespace game {

// Alpha from 0 to 1; the group blocks input while it is above 0.
class UIAnimationFade final : public UIAnimationBase<float> {
public:
    static void DescribeFields(engine::FieldList<UIAnimationFade>& out_fields);

protected:
    float GetHiddenValue() const override { return 0.0f; }
    void SetHiddenValue(const float&) override {}  // fixed at 0
    float GetShownValue() const override { return 1.0f; }
    Tween<float>& GetTween() override { return m_tween; }
    void Initialize() override;
    void SetValue(const float& in_value) override;

private:
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    FloatTween m_tween;
};

// Anchored position of its rect.
class UIAnimationPosition final : public UIAnimationBase<glm::vec2> {
public:
    glm::vec2 m_hiddenPosition{0.0f};  // serialised
    glm::vec2 m_shownPosition{0.0f};   // serialised

    static void DescribeFields(engine::FieldList<UIAnimationPosition>& out_fields);

protected:
    glm::vec2 GetHiddenValue() const override { return m_hiddenPosition; }
    void SetHiddenValue(const glm::vec2& in_value) override { m_hiddenPosition = in_value; }
    glm::vec2 GetShownValue() const override { return m_shownPosition; }
    Tween<glm::vec2>& GetTween() override { return m_tween; }
    void Initialize() override {}
    void SetValue(const glm::vec2& in_value) override;

private:
    Vector2Tween m_tween;
};

// World z angle in degrees; the x and y angles are kept.
class UIAnimationRotation final : public UIAnimationBase<float> {
public:
    float m_hiddenRotation = 0.0f;  // serialised
    float m_shownRotation = 0.0f;   // serialised

    static void DescribeFields(engine::FieldList<UIAnimationRotation>& out_fields);

protected:
    float GetHiddenValue() const override { return m_hiddenRotation; }
    void SetHiddenValue(const float& in_value) override { m_hiddenRotation = in_value; }
    float GetShownValue() const override { return m_shownRotation; }
    Tween<float>& GetTween() override { return m_tween; }
    void Initialize() override {}
    void SetValue(const float& in_value) override;

private:
    FloatTween m_tween;
};

// Uniform local scale (v, v, 1).
class UIAnimationScale final : public UIAnimationBase<float> {
public:
    float scaleFrom = 0.0f;  // serialised
    float scaleTo = 1.0f;    // serialised

    static void DescribeFields(engine::FieldList<UIAnimationScale>& out_fields);

protected:
    float GetHiddenValue() const override { return scaleFrom; }
    void SetHiddenValue(const float& in_value) override { scaleFrom = in_value; }
    float GetShownValue() const override { return scaleTo; }
    Tween<float>& GetTween() override { return m_tween; }
    void Initialize() override {}
    void SetValue(const float& in_value) override;

private:
    FloatTween m_tween;
};

} // namespace game
