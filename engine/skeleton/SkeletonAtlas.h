#pragma once
// The atlas of a skeleton: the engine's atlas text (engine/render/AtlasFormat.h) with one
// texture and one material per page. Region texture coordinates are normalised by the page
// size written in the atlas (the packaged size, else the image's), so a page texture painted
// at run time at that size can stand in for a page, through a material override, without
// touching the skeleton. Shared (std::shared_ptr) by the skeleton data asset and its users;
// main thread.

#include "engine/render/AtlasFormat.h"

#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;
class SkeletonData;
class Texture;

class SkeletonAtlas {
public:
    // in_pages: one texture per atlas page, in file order (an entry may be null: a missing
    // image; its regions still bind, and draw white).
    SkeletonAtlas(AtlasData in_data, std::vector<std::shared_ptr<Texture>> in_pages);

    const AtlasData& GetData() const { return m_data; }
    int GetPageCount() const { return static_cast<int>(m_data.m_pages.size()); }
    const std::shared_ptr<Texture>& GetPageTexture(int in_page) const { return m_textures[in_page]; }
    // The page's material ("Sprite" shader with the page texture), named after the page image
    // without extension, so that sorting materials by name gives the page order.
    const std::shared_ptr<Material>& GetPageMaterial(int in_page) const { return m_materials[in_page]; }
    std::span<const std::shared_ptr<Material>> GetPageMaterials() const { return m_materials; }

    // Page index and region of a name; false when the atlas has no such region.
    bool FindRegion(std::string_view in_name, int& out_page, const AtlasRegion*& out_region) const;
    // Page texture coordinates (v up, rows from the bottom) of a point of a region's upright
    // image (u, v in 0..1, v up), following the atlas rule for regions stored turned.
    glm::vec2 MapUV(int in_page, const AtlasRegion& in_region, glm::vec2 in_regionUV) const;

private:
    AtlasData m_data;
    std::vector<std::shared_ptr<Texture>> m_textures;
    std::vector<std::shared_ptr<Material>> m_materials;
};

// Resolves every attachment's region: its page and page texture coordinates. False (logged
// with in_source) when an attachment names a region the atlas lacks.
bool BindAtlas(SkeletonData& io_data, const SkeletonAtlas& in_atlas, std::string_view in_source);

} // namespace engine
