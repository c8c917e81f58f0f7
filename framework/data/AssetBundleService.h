#pragma once
// Every packaged asset is loaded through this façade, by relative path without extension
// ("Metadata/Locks"), from the engine's resources of the running World. Missing assets are
// remembered by the engine, so asking again never touches the disk. Registered as a global
// service and owned by the global director's registry for the whole run. Main thread only.

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "framework/core/Service.h"

#include <memory>
#include <string_view>

namespace game {

class AssetBundleService final : public Service {
public:
    // The asset at the path, or null when it is missing or no World runs. The extension names
    // the asset's kind inside archives; the built-in store does not need it.
    template <class T> static std::shared_ptr<T> LoadResource(std::string_view in_resourcePath, std::string_view in_fileExtension = {}) {
        (void)in_fileExtension;
        engine::World* world = engine::World::Current();
        return world != nullptr ? world->GetResources().Load<T>(in_resourcePath) : nullptr;
    }
    // Drops the engine's cached copy (holders keep theirs alive).
    template <class T> static void ReleaseResource(std::string_view in_resourcePath) {
        if (engine::World* world = engine::World::Current()) world->GetResources().Unload<T>(in_resourcePath);
    }
};

} // namespace game
