/*
 * Indexes an atlas's sprites by name and answers unknown names with the first one.
 */
#include "framework/data/UIAtlasResource.h"

#include "engine/render/Sprite.h"

namespace game {

UIAtlasResource::UIAtlasResource(std::vector<std::shared_ptr<engine::Sprite>> in_sprites) {
    for (std::shared_ptr<engine::Sprite>& sprite : in_sprites) {
        if (sprite == nullptr) continue;
        if (m_fallback == nullptr) m_fallback = sprite;
        // emplace keeps the first sprite of a repeated name, and m_order then lists that name
        // once.
        if (m_sprites.emplace(sprite->m_name, sprite).second) m_order.push_back(sprite->m_name);
    }
}

const std::shared_ptr<engine::Sprite>& UIAtlasResource::GetSprite(std::string_view in_key) const {
    const auto found = m_sprites.find(in_key);
    // The returned reference points into the atlas and must not be used after Destroy; a lookup
    // after Destroy gives a null pointer.
    return found != m_sprites.end() ? found->second : m_fallback;
}

std::vector<std::string> UIAtlasResource::GetSpriteList() const { return m_order; }

void UIAtlasResource::Destroy() {
    m_sprites.clear();
    m_order.clear();
    m_fallback.reset();
}

} // namespace game
