/*
 * Sets up the lobby scene in two steps: the local services are registered first, then StartOnState
 * builds the screens and opens one. The choice of the first screen rests on the game's state and a
 * runtime flag, so the game has to be fetched before it is made. Scene parts such as the
 * controller and the curtain, and global services such as ads and music, are optional and skipped
 * when absent; the flow service is not.
 */
#include "lobby/menu/LobbyDirector.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatarService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/ConditionalTemplateService.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/MusicService.h"
#include "lobby/menu/LobbyHub.h"
#include "lobby/menu/LobbyPanels.h"
#include "lobby/menu/LobbySceneController.h"
#include "lobby/menu/LobbyStates.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"
#include "progress/tutorial/FSTutorial.h"
#include "progress/tutorial/TutorialService.h"
#include "publisher/FSAd.h"
#include "publisher/RateScreens.h"
#include "publisher/VantixService.h"

namespace game {

// Null when there is no local director or the current one is of another type, so callers outside
// the lobby must check.
LobbyDirector* LobbyDirector::GetLobbyDirectorInstance() { return dynamic_cast<LobbyDirector*>(LocalDirector::GetInstance()); }

void LobbyDirector::OnRegisteringLocalServices() {
    // The hair and salon particle services come from the hair module through their slots.
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    RegisterSlot(ServiceSlot::HAIR);
    m_serviceProvider->RegisterService<CharacterAnimationService>();
    RegisterSlot(ServiceSlot::SALON_PARTICLES);
    m_serviceProvider->RegisterService<TutorialService>();
    m_serviceProvider->RegisterService<ConditionalTemplateService>();
}

// A missing game counts as a first entry. The flag lives on the game object, so it is the game,
// not this director, that remembers an earlier visit.
bool LobbyDirector::IsFirstEntry() const { return m_game == nullptr || !m_game->GetRuntimeFlag(FSLobbyMain::k_laterEntryFlag); }

bool LobbyDirector::IsCharacterSelected() const { return m_game != nullptr && m_game->GetState() != GameState::VACANT; }

FlowStateType LobbyDirector::InitLobbyFlow() const {
    // A hub without a customer offers nothing: with none active the start screen comes first,
    // also later in the run (after "skip" or the last activity of a customer).
    if (!IsCharacterSelected()) return FlowStateType::LOBBY_START;
    // With a customer active, an unset flag gives LOBBY_MAIN and a set one LOBBY_CUSTOMER. A
    // missing game never gets this far, as it counts as having no customer.
    return IsFirstEntry() ? FlowStateType::LOBBY_MAIN : FlowStateType::LOBBY_CUSTOMER;
}

void LobbyDirector::StartOnState() {
    // The set is static and outlives a director, so states left by an earlier scene are cleared
    // before this one's are added.
    FlowStateSet::ClearStaticStates();
    FlowStateSet::AddStaticState(FlowStateType::LOBBY_START, std::make_shared<FSLobbyStart>());
    FlowStateSet::AddStaticState(FlowStateType::LOBBY_MAIN, std::make_shared<FSLobbyMain>());
    FlowStateSet::AddStaticState(FlowStateType::LOBBY_CUSTOMER, std::make_shared<FSLobbyCustomer>());
    FlowStateSet::AddStaticState(FlowStateType::AGE_GATE, std::make_shared<FSLobbyAge>());
    FlowStateSet::AddStaticState(FlowStateType::INFORMATION, std::make_shared<FSInformation>());
    FlowStateSet::AddStaticState(FlowStateType::CREDITS, std::make_shared<FSCredits>());
    FlowStateSet::AddStaticState(FlowStateType::MORE_APPS, std::make_shared<FSMoreApps>());
    FlowStateSet::AddStaticState(FlowStateType::RATE, std::make_shared<FSRate>());
    FlowStateSet::AddStaticState(FlowStateType::TUTORIAL, std::make_shared<FSTutorial>());
    // One class serves both ad types, so each instance is told its type and is registered under
    // the same one.
    FlowStateSet::AddStaticState(FlowStateType::AD_INSCENE, std::make_shared<FSAd>(FlowStateType::AD_INSCENE));
    FlowStateSet::AddStaticState(FlowStateType::AD_REWARDVIDEO, std::make_shared<FSAd>(FlowStateType::AD_REWARDVIDEO));
    FlowStateSet::AddStaticState(FlowStateType::DEBUG, std::make_shared<FSDebug>());

    engine::World* world = engine::World::Current();
    SceneController = world != nullptr ? world->FindComponent<LobbySceneController>() : nullptr;
    if (LobbySceneController* scene = SceneController.Get()) {
        // Runs before this method assigns m_game and before any screen is pushed, so Init must not
        // depend on either.
        scene->Init();
    } else {
        engine::Log::Warning("LobbyDirector::StartOnState", "no LobbySceneController in the scene; the lobby shows no customer");
    }
    // Banners wait for a known age: a child who gave none sees none.
    if (VantixService* vantix = GlobalDirector::Service<VantixService>(); vantix != nullptr && vantix->GetUserAge() > 0) {
        vantix->ShowBannerAds();
    }
    GameService* gameService = GlobalDirector::Service<GameService>();
    // Must come before InitLobbyFlow, which reads m_game: with it still null, the start screen
    // would be chosen even with a customer active.
    m_game = gameService != nullptr ? gameService->GetGame() : nullptr;
    // Used below without a null check, so it relies on OnRegisteringLocalServices having run.
    FlowService* flow = GetService<FlowService>();
    if (UICurtain* curtain = UICurtain::Find()) flow->SetCurtainUI(curtain);
    // Installed before the first push, so the hooks are in place when the first screen starts.
    m_flowHooks.Install(*flow);
    // Held here as well as handed to the flow, so the director can still reach it later.
    m_lobbyPersistent = std::make_shared<FSLobbyPersistent>();
    flow->AddGlobalState(m_lobbyPersistent);
    if (MusicService* music = GlobalDirector::Service<MusicService>()) music->PlayMusic("Music_MainTheme");
    const FlowStateType first = InitLobbyFlow();
    engine::Log::Info("LobbyDirector::StartOnState", "first screen {}", engine::EnumToName(first));
    // Each of the three types InitLobbyFlow can return was registered above; a new result there
    // needs its own static state too.
    flow->PushState(FlowStateSet::GetStaticState(first));
}

} // namespace game
