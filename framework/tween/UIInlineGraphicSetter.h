#pragma once
// Gives a rich-text label its inline pictures: once the global TaggedResourceLoadService is
// there, loads the atlas "UIAtlas/<m_file>" and switches the label off and on so that it
// rebuilds. The atlas is held for as long as this component lives. A scene component beside
// the label. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <string>

namespace engine { class SpriteAtlas; class Text; }

namespace game {

class UIInlineGraphicSetter final : public engine::Component {
public:
    std::string m_file;  // serialised

    static void DescribeFields(engine::FieldList<UIInlineGraphicSetter>& out_fields);

    void Refresh();
    bool IsInitialised() const { return m_isInitialised; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Text> m_label;
    std::shared_ptr<engine::SpriteAtlas> m_inlineSprites;
    bool m_isInitialised = false;
};

} // namespace game
