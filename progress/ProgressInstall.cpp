/*
 * Registers the progress components with a world and gives its scene-change counter a function
 * that adds to the saved game.
 */
#include "progress/ProgressInstall.h"

#include "engine/core/World.h"
#include "flow/actions/FAChangeScene.h"
#include "framework/core/GlobalDirector.h"
#include "progress/GameService.h"
#include "progress/ProgressComponents.h"

namespace game {

void InstallProgress(engine::World& io_world) {
    RegisterProgressComponents(io_world.GetComponentRegistry());
    io_world.GetContext().Get<FAChangeSceneStatic::Counter>().m_count = [] {
        // Looked up at every scene change, since the service and its game may not exist at
        // install; changes before then go uncounted.
        GameService* games = GlobalDirector::Service<GameService>();
        if (games == nullptr || games->GetGame() == nullptr) return;
        Game& saved = *games->GetGame();
        saved.SetPersistentInt("totalSceneChanges", saved.GetPersistentInt("totalSceneChanges") + 1);
    };
}

} // namespace game
