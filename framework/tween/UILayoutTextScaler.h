#pragma once
// Sizes a layout element around a localised label: every frame its minimum width and height
// become the label's text area, so layout groups make room for the text of any language. A
// scene component beside a TextLocalisationMono and a LayoutElement. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class LayoutElement; }

namespace game {

class TextLocalisationMono;

class UILayoutTextScaler final : public engine::Component {
protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<TextLocalisationMono> m_label;
    engine::Ref<engine::LayoutElement> m_layoutElement;
};

} // namespace game
