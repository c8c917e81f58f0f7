// The game's executable: parses the command line and runs the engine on the boot scene.

#include "app/testscenes/MovieTestDirector.h"
#include "character/CharacterServices.h"
#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/system/Application.h"
#include "engine/video/MoviePlayer.h"
#include "flow/FlowRegistration.h"
#include "flow/actions/FlowActionMonos.h"
#include "flow/actions/FlowActionStatics.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/LobbyComponents.h"
#include "progress/GameService.h"
#include "progress/ProgressComponents.h"
#include "publisher/PublisherServices.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(engine::GetUsage(), stdout);
            return 0;
        }
    }
    engine::AppSettings settings;
    std::string error;
    if (!engine::ParseArguments(argc, argv, settings, error)) {
        engine::Log::Error("main", "{}", error);
        std::fputs(engine::GetUsage(), stderr);
        return 2;
    }
    engine::Application application;
    return application.Run(settings, [](engine::World& io_world) {
        engine::RegisterEngineComponents(io_world.GetComponentRegistry());
        game::RegisterFrameworkComponents(io_world.GetComponentRegistry());
        game::RegisterFlowComponents(io_world.GetComponentRegistry());
        game::RegisterProgressComponents(io_world.GetComponentRegistry());
        game::RegisterLobbyComponents(io_world.GetComponentRegistry());
        game::RegisterPublisherServices();
        game::RegisterCharacterServices();
        io_world.GetComponentRegistry().Register<game::MovieTestDirector>("MovieTestDirector");
        // Movie-play actions use the engine's full-screen player: black, cancelled by a touch.
        game::FAMoviePlay::SetMoviePlayer([](const std::string& in_path) {
            engine::World* world = engine::World::Current();
            return world != nullptr && engine::MoviePlayer::Get(*world).Play(in_path, {});
        });
        // Scene changes made by flow actions are counted in the saved game.
        game::FAChangeSceneStatic::SetSceneChangeCounter([] {
            game::GameService* games = game::GlobalDirector::Service<game::GameService>();
            if (games == nullptr || games->GetGame() == nullptr) return;
            game::Game& saved = *games->GetGame();
            saved.SetPersistentInt("totalSceneChanges", saved.GetPersistentInt("totalSceneChanges") + 1);
        });
    });
}
