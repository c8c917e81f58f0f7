#pragma once
// Stand-in until tagged resource loading is built: registers as a global service, reports ready
// and keeps no per-scene cache yet, so there is nothing to unload on a scene change.
// Owned by the global director's registry for the whole run. Main thread only.

#include "framework/core/Service.h"

#include <string_view>

namespace game {

class TaggedResourceLoadService final : public Service {
public:
    // Forgets the atlases cached for the scene being left.
    void UnloadSceneAtlasResources(std::string_view /*in_sceneName*/) {}
};

} // namespace game
