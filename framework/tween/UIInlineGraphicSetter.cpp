/*
 * Loads the sprite atlas for a label's inline pictures, trying on each frame until the resource
 * service exists, then makes the label rebuild and stops.
 */
#include "framework/tween/UIInlineGraphicSetter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/TaggedResourceLoadService.h"

#include <fmt/format.h>

namespace game {

void UIInlineGraphicSetter::DescribeFields(engine::FieldList<UIInlineGraphicSetter>& out_fields) {
    out_fields.Add("m_file", &UIInlineGraphicSetter::m_file);
}

void UIInlineGraphicSetter::OnCreate() { m_label = GetObject().GetComponent<engine::Text>(); }

void UIInlineGraphicSetter::OnFrame() {
    if (!m_isInitialised) Refresh();
}

// Can also be called directly after m_file changes: it loads again and replaces the atlas held so
// far.
void UIInlineGraphicSetter::Refresh() {
    TaggedResourceLoadService* resources = GlobalDirector::Service<TaggedResourceLoadService>();
    // The flag is still false here, so OnFrame tries again on the next frame.
    if (resources == nullptr) return;
    // An m_file of "Icons" gives "UIAtlas/Icons"; the extension is passed separately.
    const std::string path = fmt::format("{0}{1}", "UIAtlas/", m_file);
    m_inlineSprites = resources->LoadUnmanagedResource<engine::SpriteAtlas>(path, ".asset");
    if (m_inlineSprites == nullptr) {
        engine::Log::Warning("UIInlineGraphicSetter::Refresh", "no inline pictures '{}' for '{}'; the text shows without them",
                             path, GetObject().GetName());
    }
    if (engine::Text* label = m_label.Get()) {
        label->SetEnabled(false);
        label->SetEnabled(true);
    }
    // Set even when the load failed, so that a missing atlas is not requested, and warned about,
    // on every frame.
    m_isInitialised = true;
}

} // namespace game
