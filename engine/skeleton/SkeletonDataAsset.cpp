/*
 * Loads a skeleton and the atlas beside it into one asset, and lets serialised fields name that
 * asset by resource path. Load reads the skeleton first, then the atlas text, then the page
 * textures, and binds them last, so an asset is returned only when its regions have resolved. The
 * codec goes through LoadSkeletonDataAsset, which asks the current World's resources.
 */
#include "engine/skeleton/SkeletonDataAsset.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

// Unreadable or malformed input and unbound regions give null; a missing page image does not.
std::shared_ptr<SkeletonDataAsset> ResourceType<SkeletonDataAsset>::Load(const std::filesystem::path& in_file,
                                                                          Resources& in_resources) {
    std::optional<std::string> text = Files::ReadText(in_file);
    if (!text) {
        Log::Error("SkeletonDataAsset::Load", "cannot read '{}'; skeleton not loaded", in_file.string());
        return nullptr;
    }
    std::shared_ptr<SkeletonData> data = ReadSkeletonData(*text, in_file.string());
    if (data == nullptr) return nullptr;

    // The atlas of the same resource path, its pages beside it.
    std::filesystem::path relative = in_file.lexically_relative(in_resources.GetRoot());
    // Taking the path from the resource root and dropping the extension gives the key both files
    // share, such as "Skeletons/Tester/Tester".
    relative.replace_extension();
    const std::string path = relative.generic_string();
    const std::string folder = relative.parent_path().generic_string();
    const std::array<std::string_view, 1> atlasExtension{".atlas"};
    const std::filesystem::path atlasFile = in_resources.Find(path, atlasExtension);
    // An empty path means the atlas was not found, which then takes the same error branch as an
    // unreadable file.
    std::optional<std::string> atlasText = atlasFile.empty() ? std::nullopt : Files::ReadText(atlasFile);
    if (!atlasText) {
        Log::Error("SkeletonDataAsset::Load", "no atlas '{}.atlas' beside the skeleton; skeleton not loaded", path);
        return nullptr;
    }
    std::string error;
    std::optional<AtlasData> atlas = ParseAtlas(*atlasText, error);
    if (!atlas) {
        Log::Error("SkeletonDataAsset::Load", "atlas '{}' is malformed ({}); skeleton not loaded", atlasFile.string(), error);
        return nullptr;
    }
    std::vector<std::shared_ptr<Texture>> pages;
    for (const AtlasPage& page : atlas->m_pages) {
        const std::filesystem::path file(page.m_file);
        // Page files are named relative to the atlas: "Tester.png" in folder "Skeletons/Tester"
        // becomes "Skeletons/Tester/Tester", again without extension. A skeleton at the root has
        // no folder and gets no leading slash.
        std::string pagePath = folder.empty() ? std::string() : folder + "/";
        pagePath += (file.parent_path() / file.stem()).generic_string();
        std::shared_ptr<Texture> texture = in_resources.Load<Texture>(pagePath);
        if (texture == nullptr) {
            Log::Error("SkeletonDataAsset::Load", "page '{}' is missing; its regions draw white", pagePath);
        } else {
            texture->SetFilterMode(page.m_magFilter == "Nearest" ? FilterMode::POINT : FilterMode::BILINEAR);
        }
        // Null is pushed too, because a texture's position in this list is its page index.
        pages.push_back(std::move(texture));
    }
    auto asset = std::make_shared<SkeletonDataAsset>();
    // The parsed atlas and the page list are moved from here and must not be read afterwards.
    asset->m_atlas = std::make_shared<SkeletonAtlas>(std::move(*atlas), std::move(pages));
    // Binding writes into the data before the asset takes it; on failure both are dropped, so no
    // half-bound skeleton gets out.
    if (!BindAtlas(*data, *asset->m_atlas, in_file.string())) return nullptr;
    asset->m_data = std::move(data);
    return asset;
}

// Gives null without a load when there is no current World or the path is empty.
std::shared_ptr<SkeletonDataAsset> LoadSkeletonDataAsset(std::string_view in_path) {
    World* world = World::Current();
    return world != nullptr && !in_path.empty() ? world->GetResources().Load<SkeletonDataAsset>(in_path) : nullptr;
}

// JSON null clears the field and a non-string fails the read. A path that does not load only warns
// and leaves the field null, so the rest of the object can still be read.
bool Codec<std::shared_ptr<SkeletonDataAsset>>::Read(const Json& in_json, std::shared_ptr<SkeletonDataAsset>& out_value,
                                                     ReadContext& io_ctx) {
    if (in_json.is_null()) {
        out_value = nullptr;
        return true;
    }
    if (!in_json.is_string()) return io_ctx.Fail("expected the resource path of a skeleton");
    out_value = LoadSkeletonDataAsset(in_json.get_ref<const std::string&>());
    if (out_value == nullptr) {
        Log::Warning("ReadContext", "{}: no skeleton '{}'; left empty", io_ctx.GetSource(), in_json.get_ref<const std::string&>());
    }
    return true;
}

} // namespace engine
