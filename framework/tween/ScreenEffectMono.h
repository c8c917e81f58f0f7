#pragma once
// Draws the screen fade: a full-screen box of one colour over everything the cameras and the
// UI drew. The engine has no immediate-mode GUI pass, so the box is a screen-overlay canvas of
// its own (a child object, sorted above every other canvas) holding one picture of a 1x1 white
// texture, tinted with the colour and shown only while this component is enabled. Lives on the
// main camera's object, added by ScreenEffectFade. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine { class RawImage; class SceneObject; class Texture; }

namespace game {

class ScreenEffectMono final : public engine::Component {
public:
    static constexpr int k_sortingOrder = 32767;  // above every other canvas

    void SetColour(const glm::vec4& in_color);
    const glm::vec4& GetColour() const { return m_colour; }
    // The picture that draws the box (none before creation).
    engine::RawImage* GetBox() const { return m_box.Get(); }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void ShowBox(bool in_visible) const;

    glm::vec4 m_colour{0.0f};
    std::shared_ptr<engine::Texture> m_newTexture;
    glm::vec4 m_rectangle{0.0f};  // x, y, width, height in screen pixels, measured at creation
    engine::Ref<engine::SceneObject> m_overlay;  // the canvas object; child of this object
    engine::Ref<engine::RawImage> m_box;
};

} // namespace game
