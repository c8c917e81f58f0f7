#include "lobby/LobbyInstall.h"

#include "camera/event/EventPostActions.h"
#include "camera/feed/RadadazadurHooks.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/LobbyComponents.h"
#include "lobby/MusicService.h"
#include "lobby/ShellDebug.h"
#include "lobby/actions/ShellActions.h"
#include "lobby/event/EventStates.h"
#include "progress/activity/ActivityMusic.h"
#include "publisher/AdService.h"
#include "publisher/AnalyticsService.h"
#include "publisher/NativeMediaAlbum.h"
#include "publisher/VantixService.h"
#include "publisher/sdk/VantixMgr.h"
#include "publisher/sdk/VantixShareService.h"

#include "engine/core/World.h"
#include "engine/debug/DebugOverlay.h"

namespace game {

void InstallLobby(engine::World& io_world) {
    RegisterLobbyComponents(io_world.GetComponentRegistry());
    // The application makes its developer overlay before the modules install: --debug.
    io_world.GetContext().Get<ShellDebugFlag>().m_enabled = io_world.GetContext().Find<engine::DebugOverlay>() != nullptr;
    // The back key's confirmations: quit the game, or hand "finish" to the activity that asked.
    BackCommandSlot& backCommands = io_world.GetContext().Get<BackCommandSlot>();
    backCommands.m_makeQuit = [] { return std::make_unique<FAQuitGameCommand>(); };
    backCommands.m_makeReturnToLobby = [] { return std::make_unique<FAReturnToLobbyMessageCommand>(); };
    // The photo feed's age gate, gallery, share service and ads.
    RadadazadurHooks& feed = io_world.GetContext().Get<RadadazadurHooks>();
    feed.m_isUserOverAgeLimit = [] {
        VantixService* sdk = GlobalDirector::Service<VantixService>();
        return sdk != nullptr && sdk->IsUserOverCoppaLimit();
    };
    feed.m_savePhotoToAlbum = &NativeMediaAlbum::SavePhotoToAlbum;
    feed.m_saveVideoToAlbum = &NativeMediaAlbum::SaveVideoToAlbum;
    feed.m_shareImage = [&io_world](const std::filesystem::path& in_path) {
        VantixShareService* share = VantixMgr::Instance(io_world).GetShare();
        return share != nullptr && share->ShareImage(in_path);
    };
    feed.m_shareVideo = [&io_world](const std::filesystem::path& in_path) {
        VantixShareService* share = VantixMgr::Instance(io_world).GetShare();
        return share != nullptr && share->ShareVideo(in_path);
    };
    feed.m_showImmediateAd = [] {
        if (AdService* ads = GlobalDirector::Service<AdService>()) ads->ShowImmediateAd(AdService::AdSource::GENERIC);
    };
    // The activities below the shell play their tracks through the run's music service.
    io_world.GetContext().Get<ActivityMusicSlot>().m_play = [](std::string_view in_trackId) {
        if (MusicService* music = GlobalDirector::Service<MusicService>()) music->PlayMusic(in_trackId);
    };
    // The event shoot hands the posted picture's feed the lobby's validation.
    EventShootHooks& shoot = io_world.GetContext().Get<EventShootHooks>();
    shoot.m_makeValidateEventCommand = [] { return std::make_unique<FAValidateEventCommand>(); };
    shoot.m_logChoosePhoto = [] {
        if (AnalyticsService* analytics = GlobalDirector::Service<AnalyticsService>()) analytics->LogLoopStepEvent(AnalyticsService::LoopSteps::CHOOSE_PHOTO, true);
    };
}

} // namespace game
