#pragma once
// A loaded atlas of sprites: the atlas text (engine/render/AtlasFormat.h) with its page images
// beside it, every region a Sprite. Loaded through Resources ("UIAtlas/Icons" finds
// "UIAtlas/Icons.atlas" and its pages); shared, and it keeps its pages alive. Main thread.

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;
class Texture;
struct AtlasData;
struct Sprite;

class SpriteAtlas {
public:
    // Builds sprites from parsed atlas data; pages load from in_folder ("UIAtlas") through
    // in_resources. A missing page image is logged and its regions are skipped.
    SpriteAtlas(const AtlasData& in_data, std::string_view in_folder, Resources& in_resources);

    // Every sprite, in file order.
    std::span<const std::shared_ptr<Sprite>> GetSprites() const { return m_sprites; }
    // The sprite of that name, or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view in_name) const;
    std::span<const std::shared_ptr<Texture>> GetPages() const { return m_pages; }

private:
    std::vector<std::shared_ptr<Sprite>> m_sprites;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> m_byName;
    std::vector<std::shared_ptr<Texture>> m_pages;
};

template <class T> struct ResourceType;
template <> struct ResourceType<SpriteAtlas> {
    static constexpr std::array<std::string_view, 2> k_extensions{".atlas", ".txt"};
    static std::shared_ptr<SpriteAtlas> Load(const std::filesystem::path& in_file, Resources& in_resources);
};

} // namespace engine
