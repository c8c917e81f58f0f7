/*
 * Turns the regions of a parsed atlas into sprites and resolves text references to sprites or
 * whole textures. Loading runs from the atlas text through ParseAtlas to the SpriteAtlas
 * constructor, which loads the page textures and converts each region from the file's top-based
 * rows to the bottom-based rows of a Sprite. A sprite holds a share of its page, so it can outlive
 * the atlas that made it. Missing files and names are logged and end as a null pointer or a
 * skipped page.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/AtlasFormat.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sprite

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> in_texture, glm::ivec4 in_rect, glm::vec2 in_pivot,
                                       float in_pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Width and height both zero stand for the whole texture, and x and y are then ignored.
    if (in_texture != nullptr && in_rect.z == 0 && in_rect.w == 0) {
        in_rect = glm::ivec4(0, 0, in_texture->GetWidth(), in_texture->GetHeight());
    }
    // The name must be read before the next line moves the pointer away.
    if (in_texture != nullptr) sprite->m_name = in_texture->GetName();
    sprite->m_texture = std::move(in_texture);
    sprite->m_rect = in_rect;
    sprite->m_pivot = in_pivot;
    // GetWorldSize and GetUISize divide by this value, so zero or less falls back to the reference
    // density.
    sprite->m_pixelsPerUnit = in_pixelsPerUnit > 0.0f ? in_pixelsPerUnit : 100.0f;
    return sprite;
}

glm::vec2 Sprite::GetSize() const {
    // m_rect measures the block as it lies on the page, so a turned image swaps the sides: a block
    // 50 wide and 30 high is an upright image of 30x50.
    return m_rotated ? glm::vec2(m_rect.w, m_rect.z) : glm::vec2(m_rect.z, m_rect.w);
}

std::array<glm::vec2, 4> Sprite::GetUVs() const {
    // Without a texture the divisor is 1, which leaves the coordinates in pixels and avoids a
    // division by zero.
    const glm::vec2 page = m_texture != nullptr ? glm::vec2(m_texture->GetWidth(), m_texture->GetHeight()) : glm::vec2(1.0f);
    const glm::vec2 min = glm::vec2(m_rect.x, m_rect.y) / page;
    const glm::vec2 max = glm::vec2(m_rect.x + m_rect.z, m_rect.y + m_rect.w) / page;
    const glm::vec2 bl = min, br{max.x, min.y}, tr = max, tl{min.x, max.y};
    // Turned anticlockwise: the image's bottom-left sits at the block's bottom-right.
    if (m_rotated) return {br, tr, tl, bl};
    return {bl, br, tr, tl};
}

std::shared_ptr<Sprite> LoadSpriteReference(std::string_view in_reference) {
    World* world = World::Current();
    if (world == nullptr || in_reference.empty()) return nullptr;
    // The last colon splits the reference, so the atlas path may contain colons but the sprite
    // name may not.
    const std::size_t colon = in_reference.rfind(':');
    if (colon == std::string_view::npos) {
        std::shared_ptr<Texture> texture = world->GetResources().Load<Texture>(in_reference);
        if (texture == nullptr) {
            Log::Warning("LoadSpriteReference", "no texture '{}'; the image shows no picture", in_reference);
            return nullptr;
        }
        return Sprite::Create(texture);
    }
    std::shared_ptr<SpriteAtlas> atlas = world->GetResources().Load<SpriteAtlas>(in_reference.substr(0, colon));
    // A missing atlas and a missing name both end in null here and share the warning below.
    std::shared_ptr<Sprite> sprite = atlas != nullptr ? atlas->GetSprite(in_reference.substr(colon + 1)) : nullptr;
    if (sprite == nullptr) {
        Log::Warning("LoadSpriteReference", "no sprite '{}'; the image shows no picture", in_reference);
    }
    return sprite;
}

// ---------------------------------------------------------------------------------------------
// SpriteAtlas

SpriteAtlas::SpriteAtlas(const AtlasData& in_data, std::string_view in_folder, Resources& in_resources) {
    for (const AtlasPage& page : in_data.m_pages) {
        const std::filesystem::path file(page.m_file);
        std::string pagePath = in_folder.empty() ? std::string() : std::string(in_folder) + "/";
        // The page path drops the file extension: "Icons.png" in folder "UIAtlas" is asked for as
        // "UIAtlas/Icons".
        pagePath += (file.parent_path() / file.stem()).generic_string();
        std::shared_ptr<Texture> texture = in_resources.Load<Texture>(pagePath);
        if (texture == nullptr) {
            Log::Error("SpriteAtlas::SpriteAtlas", "page '{}' is missing; its {} regions are skipped", pagePath,
                       page.m_regions.size());
            continue;
        }
        const bool mipmapped = page.m_minFilter.starts_with("MipMap");
        // Nearest magnification wins over a mipmapped minification filter.
        texture->SetFilterMode(page.m_magFilter == "Nearest" ? FilterMode::POINT
                               : mipmapped                 ? FilterMode::TRILINEAR
                                                           : FilterMode::BILINEAR);
        texture->SetWrapMode(page.m_repeat == "none" ? WrapMode::CLAMP : WrapMode::REPEAT);
        m_pages.push_back(texture);
        for (const AtlasRegion& region : page.m_regions) {
            auto sprite = std::make_shared<Sprite>();
            sprite->m_name = region.m_name;
            sprite->m_texture = texture;
            sprite->m_rotated = region.m_rotate;
            sprite->m_pixelsPerUnit = Sprite::k_referencePixelsPerUnit * static_cast<float>(page.m_scale);
            // The region's width and height are those of the upright image, so a turned region
            // covers its height across and its width in rows. On a page 1024 high, a 30x50 region
            // at y 100 starts at row 1024 - 100 - 50 = 874; turned, it covers 50x30 and starts at
            // 894.
            const int covered = region.m_rotate ? region.m_width : region.m_height;
            const int across = region.m_rotate ? region.m_height : region.m_width;
            sprite->m_rect = glm::ivec4(region.m_x, texture->GetHeight() - region.m_y - covered, across, covered);
            if (region.m_split) {
                const auto& s = *region.m_split;  // left, right, top, bottom
                // Reordered to left, bottom, right, top: a split of 4, 5, 6, 7 becomes a border of
                // 4, 7, 5, 6.
                sprite->m_border = glm::vec4(s[0], s[3], s[1], s[2]);
            }
            // emplace keeps the first sprite of a repeated name; later ones are reachable only
            // through GetSprites. It copies the pointer, so it has to come before the move below.
            m_byName.emplace(sprite->m_name, sprite);
            m_sprites.push_back(std::move(sprite));
        }
    }
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view in_name) const {
    auto found = m_byName.find(std::string(in_name));
    return found != m_byName.end() ? found->second : nullptr;
}

std::shared_ptr<SpriteAtlas> ResourceType<SpriteAtlas>::Load(const std::filesystem::path& in_file,
                                                              Resources& in_resources) {
    std::optional<std::string> text = Files::ReadText(in_file);
    if (!text) {
        Log::Error("Resources::Load", "cannot read '{}'", in_file.string());
        return nullptr;
    }
    std::string error;
    std::optional<AtlasData> data = ParseAtlas(*text, error);
    if (!data) {
        Log::Error("Resources::Load", "atlas '{}' is malformed ({}); atlas treated as missing", in_file.string(), error);
        return nullptr;
    }
    // The folder of the atlas as a resource path, relative to the data root.
    const std::filesystem::path folder = in_file.parent_path().lexically_relative(in_resources.GetRoot());
    // An atlas directly in the data root gives ".", which becomes an empty folder so that page
    // paths get no prefix.
    const std::string folderText = folder == "." ? std::string() : folder.generic_string();
    return std::make_shared<SpriteAtlas>(*data, folderText, in_resources);
}

} // namespace engine
