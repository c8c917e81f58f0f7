#pragma once
// Dims a button's children with the button: the canvas group beside it takes alpha 1 while the
// button is interactable and the alpha of its disabled colour otherwise, checked every frame.
// A scene component beside a Button and a CanvasGroup. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class Button; class CanvasGroup; }

namespace game {

class UIButtonChildAffector final : public engine::Component {
protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    bool m_interactibility = false;
};

} // namespace game
