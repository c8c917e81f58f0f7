/*
 * Specialises the load-all call for sprites: an atlas is tried first, and a plain texture is
 * wrapped as a single named sprite.
 */
#include "framework/data/AssetBundleService.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace game {

template <>
std::vector<std::shared_ptr<engine::Sprite>> AssetBundleService::LoadAllResources<engine::Sprite>(
    std::string_view in_resourcePath, std::string_view /*in_fileExtension*/) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return {};
    engine::Resources& resources = world->GetResources();
    // An atlas that exists but fails to load gives an empty list; the texture is not tried in its
    // place.
    if (resources.Exists<engine::SpriteAtlas>(in_resourcePath)) {
        if (std::shared_ptr<engine::SpriteAtlas> atlas = resources.Load<engine::SpriteAtlas>(in_resourcePath)) {
            const auto sprites = atlas->GetSprites();
            return {sprites.begin(), sprites.end()};
        }
        return {};
    }
    std::shared_ptr<engine::Texture> texture = resources.Load<engine::Texture>(in_resourcePath);
    if (texture == nullptr) return {};
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(std::move(texture));
    const std::size_t slash = in_resourcePath.rfind('/');
    // The sprite is named after the last path segment: "UI/Icons/Lock" gives "Lock", and a path
    // without a slash is used whole.
    sprite->m_name = std::string(slash == std::string_view::npos ? in_resourcePath : in_resourcePath.substr(slash + 1));
    return {std::move(sprite)};
}

} // namespace game
