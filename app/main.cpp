// The game's executable: parses the command line and runs the engine on the boot scene, with
// every module installed into the World in order.

#include "activities/banks/BankLookups.h"
#include "activities/makeup/UIMakeUp.h"
#include "character/CharacterInstall.h"
#include "engine/EngineInstall.h"
#include "engine/core/Log.h"
#include "engine/system/Application.h"
#include "app/testscenes/TestScenesInstall.h"
#include "engine/testscene/EngineTestSceneInstall.h"
#include "flow/FlowInstall.h"
#include "flow/testscene/FlowTestSceneInstall.h"
#include "framework/FrameworkInstall.h"
#include "lobby/LobbyInstall.h"
#include "platform/PlatformInstall.h"
#include "progress/ProgressInstall.h"
#include "publisher/PublisherInstall.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    // Looks through the whole command line before it is parsed, so "--help" wins even beside
    // arguments that ParseArguments would refuse. The usage then goes to stdout with exit code 0,
    // while a refused command line sends it to stderr.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help") {
            std::fputs(engine::GetUsage(), stdout);
            return 0;
        }
    }
    engine::AppSettings settings;
    std::string error;
    // On a refused command line the reason is logged, and exit code 2 leaves before an Application
    // is constructed.
    if (!engine::ParseArguments(argc, argv, settings, error)) {
        engine::Log::Error("main", "{}", error);
        std::fputs(engine::GetUsage(), stderr);
        return 2;
    }
    engine::Application application;
    // Run receives the installers as a callback taking the World, and its result becomes the exit
    // code. Keep InstallTestScenes at the end of the list: its header asks for it to be called
    // once per World, last.
    return application.Run(settings, [](engine::World& io_world) {
        engine::InstallEngine(io_world);
        platform::InstallPlatform(io_world);
        engine::InstallEngineTestScene(io_world);
        game::InstallFramework(io_world);
        game::InstallFlow(io_world);
        game::InstallFlowTestScene(io_world);
        game::InstallProgress(io_world);
        game::InstallLobby(io_world);
        game::InstallPublisher(io_world);
        game::InstallCharacter(io_world);
        game::InstallBankLookups(io_world);
        game::InstallMakeUp(io_world);
        game::InstallTestScenes(io_world);
    });
}
