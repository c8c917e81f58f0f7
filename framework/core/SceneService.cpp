/*
 * Turns recorded requests into a quit or a scene change during the service's frame update. A quit
 * is handled first and returns, so a pending scene change is then not carried out. In both cases
 * the scene directors are disposed before anything else is torn down.
 */
#include "framework/core/SceneService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TaggedResourceLoadService.h"

namespace game {

// An empty name leaves nothing pending, since emptiness is what marks the absence of a request.
void SceneService::LoadScene(std::string_view in_sceneName) {
    if (m_nextScene.empty()) m_nextScene = std::string(in_sceneName);
}

void SceneService::QuitApplication() { m_quit = true; }

void SceneService::DisposeLocalDirector() {
    engine::World* world = engine::World::Current();
    if (world != nullptr) LocalDirector::DisposeAll(*world);
}

void SceneService::ServiceUpdate() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return;
    if (m_quit) {
        engine::Log::Info("SceneService::ServiceUpdate", "quitting: disposing the directors");
        DisposeLocalDirector();
        // This service goes with the global registry, which frees it once this update returns.
        if (GlobalDirector* global = world->FindComponent<GlobalDirector>()) global->Dispose();
        world->RequestQuit();
        return;
    }
    if (m_nextScene.empty()) return;
    DisposeLocalDirector();
    // Must come before the load, while the active scene's name is still that of the scene being
    // left.
    if (auto* resources = GlobalDirector::Service<TaggedResourceLoadService>()) {
        resources->UnloadSceneAtlasResources(world->GetActiveSceneName());
    }
    engine::Log::Info("SceneService::ServiceUpdate", "changing scene from '{}' to '{}'", world->GetActiveSceneName(),
                      m_nextScene);
    world->LoadScene(m_nextScene);
    // Cleared last: the log and the load read it, and until here a LoadScene call made by a
    // director being disposed is ignored.
    m_nextScene.clear();
}

} // namespace game
