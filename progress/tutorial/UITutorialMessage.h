#pragma once
// The tutorial's speech bubble: a localised text in a rounded container whose tail points from
// the pivot corner at the anchor point. The container grows from its built height (away from
// the anchor) to hold the text's lines, up to k_maxHeight; a text longer still is shrunk by its
// label's best fit. It stays inside the screen. Its show and hide are the animations below it. On the
// root of "Prefabs/Tutorial/TutorialMessage"; made and kept by TutorialService for its scene.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

namespace engine {
class Font;
class RectTransform;
class SceneObject;
}

namespace game {

class IMonoBasedUIAnimation;
class TextLocalisationMono;

class UITutorialMessage final : public engine::Component {
public:
    // The bubble corner placed at the anchor point.
    enum class Pivot { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };
    static constexpr float k_tailInset = 16.0f;
    static constexpr float k_maxHeight = 240.0f;
    // Least distance kept between the bubble and the screen's edges.
    static constexpr float k_screenMargin = 12.0f;

    engine::Ref<TextLocalisationMono> m_text;      // serialised
    engine::Ref<engine::SceneObject> m_container;  // serialised: the bubble rectangle
    engine::Ref<engine::SceneObject> m_tail;       // serialised: the bubble's tail

    static void DescribeFields(engine::FieldList<UITutorialMessage>& out_fields);

    // Places the tail for the pivot (a value outside the four only sets the text), then the text.
    void SetMessage(const std::string& in_localisationKey, std::span<const std::string> in_injection, Pivot in_pivot);
    void Show(bool in_immediate);
    void Hide(bool in_immediate);
    // Any show/hide animation below the bubble still running.
    bool IsAnimating();
    // The container's pivot at the world point, slid inside the screen where it would be cut.
    void SetPosition(glm::vec2 in_position);
    // Sizes the container to the label's text now; done after every frame when the text, its
    // font or the canvas scale changed.
    void FitToText();

protected:
    void OnLateFrame() override { FitToText(); }

private:
    void Animate(bool in_show, bool in_immediate);
    void FindAnimations();
    static engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& in_object);

    std::vector<engine::Ref<IMonoBasedUIAnimation>> m_animations;
    bool m_animationsFound = false;
    // What the container was last fitted to, and its height as built.
    std::string m_fittedText;
    const engine::Font* m_fittedFont = nullptr;
    float m_fittedScale = 0.0f;
    float m_builtHeight = -1.0f;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UITutorialMessage::Pivot, BottomLeft, BottomRight, TopLeft, TopRight);
