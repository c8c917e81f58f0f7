#pragma once
// A thin wrapper over a bar whose descendant "Fill" is stretched by its maximum anchor. Held by
// value by the UI that owns the bar; reads as none once the bar is destroyed. Main thread only.

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine { class RectTransform; class SceneObject; }

namespace game {

class ProgressBarUI {
public:
    enum class FillStyle { HORIZONTAL = 0, VERTICAL = 1 };
    static constexpr const char* k_fill = "Fill";

    ProgressBarUI(const engine::SceneObject& in_container, FillStyle in_fillStyle);

    // Clamped to [0, 1].
    void SetProgress(float in_progress);
    float GetProgress() const { return m_progress; }
    // Shows or hides the bar as a whole (the fill's grandparent).
    void SetVisible(bool in_visible);
    // Colours the first image on the fill or below it.
    void SetTint(const glm::vec4& in_colour);
    const glm::vec4& GetTint() const { return m_tintColour; }

private:
    FillStyle m_fillStyle;
    engine::Ref<engine::SceneObject> m_fillObject;
    engine::RectTransform* GetFillRect() const;
    glm::vec4 m_tintColour{1.0f};
    float m_progress = 0.0f;
};

} // namespace game
