/*
 * Resolves an atlas name to a loaded atlas for the active scene, returning null early while the
 * director, the service or the world is not available.
 */
#include "framework/data/detail/SpriteSetterLookup.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/TaggedResourceLoadService.h"

namespace game::detail {

std::shared_ptr<UIAtlasResource> LoadSetterAtlas(std::string_view in_atlas, bool in_makeGlobal, std::string_view in_where,
                                                 bool& io_reported) {
    if (!GlobalDirector::IsGlobalDirectorReady()) return nullptr;
    TaggedResourceLoadService* service = GlobalDirector::Service<TaggedResourceLoadService>();
    engine::World* world = engine::World::Current();
    if (service == nullptr || world == nullptr) return nullptr;
    std::shared_ptr<UIAtlasResource> atlas = service->LoadUIAtlas(in_atlas, world->GetActiveSceneName());
    // Runs after the load and whether or not the load gave an atlas.
    if (in_makeGlobal) service->MoveUIAtlasToGlobal(in_atlas);
    // The early returns above leave the flag alone, so waiting for start-up does not use up the
    // one warning. Nothing here clears it again.
    if (atlas == nullptr && !io_reported) {
        io_reported = true;
        engine::Log::Warning(in_where, "no atlas 'UIAtlas/{}' in any variant; the picture stays as it is and is asked again",
                             in_atlas);
    }
    return atlas;
}

} // namespace game::detail
