/*
 * Pairs parsed atlas text with one texture and one material per page, then turns region names into
 * page coordinates for a skeleton's attachments. The constructor fixes the page sizes, which MapUV
 * divides by. BindAtlas then looks up each attachment's region and maps its upright region
 * coordinates into the page, so it needs a finished atlas.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonData.h"

#include <filesystem>

namespace engine {

SkeletonAtlas::SkeletonAtlas(AtlasData in_data, std::vector<std::shared_ptr<Texture>> in_pages)
    : m_data(std::move(in_data)), m_textures(std::move(in_pages)) {
    // Keeps textures and pages on the same index: a short list is padded with null and extra
    // textures are dropped.
    m_textures.resize(m_data.m_pages.size());
    for (std::size_t i = 0; i < m_data.m_pages.size(); ++i) {
        AtlasPage& page = m_data.m_pages[i];
        // A size written in the atlas wins; the image's size is used only when either dimension is
        // missing.
        if ((page.m_width <= 0 || page.m_height <= 0) && m_textures[i] != nullptr) {
            page.m_width = m_textures[i]->GetWidth();
            page.m_height = m_textures[i]->GetHeight();
        }
        std::shared_ptr<Material> material = Material::Create("Sprite");
        material->SetName(std::filesystem::path(page.m_file).stem().string());
        if (m_textures[i] != nullptr) material->SetMainTexture(m_textures[i]);
        m_materials.push_back(std::move(material));
    }
}

// Scans pages in file order, so the first of two equal names wins. The outputs stay untouched when
// nothing matches.
bool SkeletonAtlas::FindRegion(std::string_view in_name, int& out_page, const AtlasRegion*& out_region) const {
    for (std::size_t page = 0; page < m_data.m_pages.size(); ++page) {
        for (const AtlasRegion& region : m_data.m_pages[page].m_regions) {
            if (region.m_name == in_name) {
                out_page = static_cast<int>(page);
                out_region = &region;
                return true;
            }
        }
    }
    return false;
}

// On a 100x200 page, a region at x 20, y 30, sized 40x50, has its bottom at 200 - 30 - 50 = 120,
// so (0,0) maps to (0.2, 0.6). Stored turned, its bottom is 130 and (0,0) maps to (0.7, 0.65).
glm::vec2 SkeletonAtlas::MapUV(int in_page, const AtlasRegion& in_region, glm::vec2 in_regionUV) const {
    const AtlasPage& page = m_data.m_pages[in_page];
    // At least 1, so a page of unknown size never divides by zero.
    const glm::vec2 size(std::max(page.m_width, 1), std::max(page.m_height, 1));
    const float w = static_cast<float>(in_region.m_width), h = static_cast<float>(in_region.m_height);
    if (!in_region.m_rotate) {
        const float bottom = size.y - static_cast<float>(in_region.m_y) - h;
        return {(static_cast<float>(in_region.m_x) + in_regionUV.x * w) / size.x, (bottom + in_regionUV.y * h) / size.y};
    }
    // Stored turned anticlockwise: the block is h wide and w tall; image column c lands on
    // block row c and image row r on block column h - r.
    const float bottom = size.y - static_cast<float>(in_region.m_y) - w;
    return {(static_cast<float>(in_region.m_x) + (1.0f - in_regionUV.y) * h) / size.x,
            (bottom + in_regionUV.x * w) / size.y};
}

// Stops at the first missing region, leaving earlier attachments bound and later ones as they
// were.
bool BindAtlas(SkeletonData& io_data, const SkeletonAtlas& in_atlas, std::string_view in_source) {
    for (const std::unique_ptr<Attachment>& attachment : io_data.m_attachments) {
        const AtlasRegion* region = nullptr;
        if (!in_atlas.FindRegion(attachment->m_region, attachment->m_page, region)) {
            Log::Error("SkeletonAtlas::Bind", "'{}': attachment '{}' names the region '{}' that the atlas lacks",
                       in_source, attachment->m_name, attachment->m_region);
            return false;
        }
        // Cleared first so that binding again replaces the coordinates instead of appending to
        // them.
        attachment->m_uvs.clear();
        for (const glm::vec2& uv : attachment->m_regionUVs) {
            attachment->m_uvs.push_back(in_atlas.MapUV(attachment->m_page, *region, uv));
        }
    }
    return true;
}

} // namespace engine
