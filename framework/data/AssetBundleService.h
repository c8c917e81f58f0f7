#pragma once
// Every packaged asset is loaded through this static façade, by relative path without extension
// ("Metadata/Locks"), from the engine's resources of the running World. Missing assets are
// remembered by the engine, so asking again never touches the disk. The global director also
// registers it as a service, which adds nothing to the façade. Main thread only.

#include "framework/core/Service.h"

#include "engine/core/World.h"
#include "engine/io/Resources.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
struct Sprite;
}

namespace game {

class AssetBundleService final : public Service {
public:
    // The asset at the path, or null when it is missing or no World runs. The extension names
    // the asset's kind inside archives; the built-in store does not need it.
    template <class T>
    static std::shared_ptr<T> LoadResource(std::string_view in_resourcePath, std::string_view in_fileExtension = {}) {
        (void)in_fileExtension;
        engine::World* world = engine::World::Current();
        return world != nullptr ? world->GetResources().Load<T>(in_resourcePath) : nullptr;
    }
    // Every asset of type T at the path (for a sprite atlas: all its sprites, in file order);
    // empty when there is none.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAllResources(std::string_view in_resourcePath, std::string_view in_fileExtension = {}) {
        std::shared_ptr<T> found = LoadResource<T>(in_resourcePath, in_fileExtension);
        return found != nullptr ? std::vector<std::shared_ptr<T>>{std::move(found)} : std::vector<std::shared_ptr<T>>{};
    }
    // Drops the engine's cached copy (holders keep theirs alive).
    template <class T> static void ReleaseResource(std::string_view in_resourcePath) {
        if (engine::World* world = engine::World::Current()) world->GetResources().Unload<T>(in_resourcePath);
    }
};

// Sprites: the regions of the atlas at the path, or else one sprite over the whole image.
template <>
std::vector<std::shared_ptr<engine::Sprite>> AssetBundleService::LoadAllResources<engine::Sprite>(
    std::string_view in_resourcePath, std::string_view in_fileExtension);

} // namespace game
