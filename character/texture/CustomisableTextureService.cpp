/*
 * Keeps a list of entries, each holding one texture and the labels that keep it. A create call
 * looks its cache id up first: a hit only gains the owner's label, while a miss builds a texture
 * and hands it to Adopt, which files it under its name. The atlas path does the same for each
 * page, then loads and scales just the pages it made. Raw pointers handed out stay good while
 * their entry has a label; both removal methods end in the unload pass, which drops entries
 * without one.
 */
#include "character/texture/CustomisableTextureService.h"

#include "engine/core/Log.h"
#include "engine/render/AtlasFormat.h"
#include "framework/data/AssetBundleService.h"

#include <cmath>
#include <map>

namespace game {

std::string CustomisableTextureService::TextureInfo::GetReferencesAsString() const {
    std::string joined;
    for (const std::string& owner : Owner) joined += (joined.empty() ? "" : ", ") + owner;
    return joined;
}

// The serial counts up separately for each class name: the first two calls with "HandTextureSet_"
// give "HandTextureSet_0" and "HandTextureSet_1". The transparent comparator lets the lookup take
// the string_view without building a string.
std::string CustomisableTextureService::NextOwnerLabel(std::string_view in_className) {
    static std::map<std::string, int, std::less<>> s_serials;
    auto found = s_serials.find(in_className);
    if (found == s_serials.end()) found = s_serials.emplace(std::string(in_className), 0).first;
    return found->first + std::to_string(found->second++);
}

// ---- Cache and owners ---------------------------------------------------------------------------

CustomisableTextureService::TextureInfo* CustomisableTextureService::Find(const std::string& in_cacheId) {
    for (auto& [id, info] : m_textures) {
        if (id == in_cacheId) return &info;
    }
    return nullptr;
}

const CustomisableTextureService::TextureInfo* CustomisableTextureService::Find(const std::string& in_cacheId) const {
    return const_cast<CustomisableTextureService*>(this)->Find(in_cacheId);
}

CustomisableTexture* CustomisableTextureService::TryGetTexture(const std::string& in_uniqueId) const {
    const TextureInfo* info = Find(in_uniqueId);
    return info != nullptr ? info->Tex.get() : nullptr;
}

// Points at the entry's own set, so it shows later label changes and must not be held across a
// call that adds or unloads textures.
const std::set<std::string>* CustomisableTextureService::GetOwners(const std::string& in_cacheId) const {
    const TextureInfo* info = Find(in_cacheId);
    return info != nullptr ? &info->Owner : nullptr;
}

// The name finds the entry and the pointer comparison confirms it, so a different texture that
// merely has the same name gets no label. Labels form a set: adding one twice returns false the
// second time, and a single removal takes it off.
bool CustomisableTextureService::AddTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner) {
    TextureInfo* info = in_texture != nullptr ? Find(in_texture->GetName()) : nullptr;
    return info != nullptr && info->Tex.get() == in_texture && info->AddOwner(in_owner);
}

// Takes ownership even when it refuses: with an id already cached it returns false and the passed
// texture is freed on return.
bool CustomisableTextureService::AddFirstTextureReference(std::unique_ptr<CustomisableTexture> in_texture,
                                                          const std::string& in_owner) {
    if (in_texture == nullptr || Find(in_texture->GetName()) != nullptr) return false;
    // Copied before the move below, after which in_texture is null and can no longer be asked for
    // its name.
    const std::string id = in_texture->GetName();
    m_textures.emplace_back(id, TextureInfo(std::move(in_texture)));
    m_textures.back().second.AddOwner(in_owner);
    return true;
}

// The unload pass may destroy in_texture, so the caller must not use the pointer afterwards unless
// another label holds it. The result tells only whether this label was removed, not whether the
// texture went.
bool CustomisableTextureService::RemoveTextureReference(const CustomisableTexture* in_texture, const std::string& in_owner) {
    TextureInfo* info = in_texture != nullptr ? Find(in_texture->GetName()) : nullptr;
    const bool removed = info != nullptr && info->Tex.get() == in_texture && info->RemoveOwner(in_owner);
    UnloadUnusedTextures();  // in every case, as a removal always ends with the unload pass
    return removed;
}

int CustomisableTextureService::RemoveAllTextureReferencesForOwner(const std::string& in_owner) {
    // Counted before unloading, and whether or not an entry carried the label: with five textures
    // cached and two of them labelled, the answer is 5.
    const int visited = static_cast<int>(m_textures.size());
    for (auto& [id, info] : m_textures) info.RemoveOwner(in_owner);
    UnloadUnusedTextures();
    return visited;
}

void CustomisableTextureService::UnloadUnusedTextures() {
    std::erase_if(m_textures, [](std::pair<std::string, TextureInfo>& in_entry) {
        if (in_entry.second.GetReferenceCount() > 0) return false;
        // Runs while the entry still owns the texture; the erase then frees the object itself.
        in_entry.second.Tex->DestroyTexture();
        return true;
    });
}

void CustomisableTextureService::ServiceLateUpdate() {
    for (auto& [id, info] : m_textures) info.Tex->ApplyModifications();
}

// ---- Create or load -----------------------------------------------------------------------------

CustomisableTexture* CustomisableTextureService::Adopt(std::unique_ptr<CustomisableTexture> in_texture,
                                                       const std::string& in_owner) {
    // The pointer is taken before ownership moves into the cache. Callers must have found the id
    // absent first, because AddFirstTextureReference frees a texture whose id is taken and the
    // pointer returned here would then refer to nothing.
    CustomisableTexture* texture = in_texture.get();
    AddFirstTextureReference(std::move(in_texture), in_owner);
    return texture;
}

// On a hit the size and colour arguments are ignored, so the texture returned can differ from the
// one asked for.
CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(const std::string& in_owner,
                                                                                 const std::string& in_cacheId, int in_w,
                                                                                 int in_h,
                                                                                 std::optional<Colour32> in_colour) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_w, in_h, "", in_colour), in_owner);
}

// Differs from the overload above in argument order as well as in the persistence path. A hit
// keeps the path the texture was created with.
CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(const std::string& in_owner, int in_w,
                                                                                 int in_h, const std::string& in_cacheId,
                                                                                 const std::string& in_persistencePath,
                                                                                 std::optional<Colour32> in_colour) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_w, in_h, in_persistencePath, in_colour), in_owner);
}

// The entry is cached whether or not an image could be obtained, which is why
// RigTextureSet::OverwriteRegionFrom tests texture() on the result.
CustomisableTexture* CustomisableTextureService::CreateOrLoadCustomisableTexture(
    const std::string& in_owner, const std::string& in_cacheId, const std::string& in_sourcePath,
    const std::string& in_persistencePath, CustomisableTexture::AccessType in_access) {
    if (CustomisableTexture* found = TryGetTexture(in_cacheId)) {
        AddTextureReference(found, in_owner);
        return found;
    }
    return Adopt(std::make_unique<CustomisableTexture>(in_cacheId, in_sourcePath, in_persistencePath, in_access),
                 in_owner);
}

// ---- Rig atlas ----------------------------------------------------------------------------------

std::vector<CustomisableTexture*> CustomisableTextureService::CreateOrLoadRigAtlasBasedCustomisableTextures(
    const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
    const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
    CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer) {
    return CreateCustomisableTexturesFromRigAtlas(in_owner, in_path, in_loadTexture, in_scale, in_prefix,
                                                  in_persistentDirectory, in_access, in_regionNamer);
}

// Works in two passes: the first finds or makes every page with its regions, the second fills the
// new pages with images. The result mixes cached and new pages in file order, so callers may pair
// pages by index.
std::vector<CustomisableTexture*> CustomisableTextureService::CreateCustomisableTexturesFromRigAtlas(
    const std::string& in_owner, const std::string& in_path, bool in_loadTexture, float in_scale,
    const std::string& in_prefix, const std::optional<std::string>& in_persistentDirectory,
    CustomisableTexture::AccessType in_access, const RegionNamer& in_regionNamer) {
    constexpr const char* k_where = "CustomisableTextureService::CreateCustomisableTexturesFromRigAtlas";
    const std::shared_ptr<engine::TextAsset> atlas = AssetBundleService::LoadResource<engine::TextAsset>(in_path, ".txt");
    if (atlas == nullptr) {
        engine::Log::Error(k_where, "atlas text '{}' is missing; no pages made for '{}'", in_path, in_owner);
        return {};
    }
    // Page images lie beside the atlas text: "Nails/HandAvatar/skeleton.atlas" gives
    // "Nails/HandAvatar/", and a path without a slash gives an empty prefix.
    const std::size_t slash = in_path.rfind('/');
    const std::string imageDirectory = slash == std::string::npos ? std::string() : in_path.substr(0, slash) + "/";
    // Rounds down, so 101 at scale 0.5 becomes 50. A scale of exactly 1 skips the float
    // conversion.
    const auto scaled = [in_scale](int in_value) {
        return in_scale == 1.0f ? in_value : static_cast<int>(std::floor(in_scale * static_cast<float>(in_value)));
    };

    std::string error;
    // Parsing finishes before any page is made, so a malformed text leaves the cache untouched.
    const std::optional<engine::AtlasData> data = engine::ParseAtlas(atlas->m_text, error);
    if (!data) {
        engine::Log::Error(k_where, "atlas '{}' is malformed ({}); no pages made for '{}'", in_path, error, in_owner);
        return {};
    }
    std::vector<CustomisableTexture*> pages;
    // New pages are made first and their saved images loaded together, decoded in parallel.
    std::vector<CustomisableTexture*> made;
    for (const engine::AtlasPage& atlasPage : data->m_pages) {
        // "skeleton2.png" splits into "skeleton2" and ".png". The cache id uses the stem alone,
        // while the file paths put the extension back.
        const std::size_t dot = atlasPage.m_file.rfind('.');
        const std::string stem = dot == std::string::npos ? atlasPage.m_file : atlasPage.m_file.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : atlasPage.m_file.substr(dot);
        std::string persistencePath;
        // No directory leaves the path empty, meaning no persistence. A directory that is present
        // but empty gives the bare file name, without a leading slash.
        if (in_persistentDirectory) {
            persistencePath = *in_persistentDirectory + (in_persistentDirectory->empty() ? "" : "/") + stem + extension;
        }
        // The prefix decides sharing: callers with the same prefix get the same page, others get a
        // copy of their own.
        const std::string cacheId = in_prefix + stem;
        if (CustomisableTexture* cached = TryGetTexture(cacheId)) {
            // Its regions exist already.
            AddTextureReference(cached, in_owner);
            pages.push_back(cached);
            continue;
        }
        CustomisableTexture* page = nullptr;
        if (in_loadTexture) {
            page = Adopt(std::make_unique<CustomisableTexture>(cacheId, imageDirectory + stem + extension, persistencePath,
                                                               in_access, false),
                         in_owner);
        } else {
            // A blank page is created at its scaled size, fully transparent, and so takes no part
            // in the resampling below.
            page = Adopt(std::make_unique<CustomisableTexture>(cacheId, scaled(atlasPage.m_width), scaled(atlasPage.m_height),
                                                               persistencePath, Colour32{0, 0, 0, 0}, false),
                         in_owner);
        }
        // Regions are laid out in scaled coordinates straight away, although a loaded page reaches
        // that size only in the last loop. An empty namer keeps the atlas name, as calling an
        // empty std::function would throw.
        for (const engine::AtlasRegion& region : atlasPage.m_regions) {
            page->CreateRegion(scaled(region.m_x), scaled(region.m_y), scaled(region.m_width), scaled(region.m_height),
                               in_regionNamer ? in_regionNamer(region.m_name) : region.m_name, region.m_rotate);
        }
        pages.push_back(page);
        made.push_back(page);
    }
    // Blank pages go through this too, whatever in_loadTexture says. Cached pages are left out, so
    // their present content is not replaced.
    CustomisableTexture::TryLoadPersistentTextures(made);
    if (in_loadTexture) {
        for (CustomisableTexture* page : made) {
            // The packaged image is only the fallback for pages that did not get a saved one.
            // Resampling is limited to new pages because a cached page was scaled when it was
            // made: 1024 at 0.5 is 512, and a second pass would give 256.
            if (page->GetInstantiation() != CustomisableTexture::InstantiationType::PERSISTENCE) page->TryLoadTexture();
            if (in_scale != 1.0f) page->ResampleTextureWithScale(in_scale, in_scale);
        }
    }
    return pages;
}

} // namespace game
