/*
 * Enters the component types of the lobby, with its menu, event, character select and splash
 * parts, into a component registry. The caller owns the registry and passes it in; nothing is kept
 * here. Each entry ties a C++ type to a string that matches the type's name, and the type is a
 * template argument, which is why this one function needs so many lobby headers.
 */
#include "lobby/LobbyComponents.h"
#include "lobby/ShriekGlobalDirector.h"
#include "lobby/actions/ShellActions.h"
#include "lobby/event/EventDirector.h"
#include "lobby/event/EventStates.h"
#include "lobby/menu/FSHub.h"
#include "lobby/menu/LobbyActions.h"
#include "lobby/menu/LobbyDirector.h"
#include "lobby/menu/LobbyHub.h"
#include "lobby/menu/LobbyPanels.h"
#include "lobby/menu/LobbySceneController.h"
#include "lobby/menu/LobbyStates.h"
#include "lobby/menu/MainMenuDirector.h"
#include "lobby/menu/MenuCameraControl.h"
#include "lobby/menu/UILobbyAge.h"
#include "lobby/select/CharacterSelect.h"
#include "lobby/splash/MainDirector.h"

#include "engine/serial/ComponentRegistry.h"

namespace game {

// The compiler checks the type of each entry but not its string, so a misspelt name still builds.
// The string is also independent of the class: renaming a class leaves the registered name
// unchanged until the literal is edited too. A new lobby component needs its header above and a
// line here.
void RegisterLobbyComponents(engine::ComponentRegistry& io_registry) {
    io_registry.Register<ShriekGlobalDirector>("ShriekGlobalDirector");
    io_registry.Register<MainDirector>("MainDirector");
    io_registry.Register<LobbyDirector>("LobbyDirector");
    io_registry.Register<MainMenuDirector>("MainMenuDirector");
    io_registry.Register<MenuCameraControl>("MenuCameraControl");
    io_registry.Register<DoorControl>("DoorControl");
    io_registry.Register<LobbySceneController>("LobbySceneController");
    io_registry.Register<UILobbyStart>("UILobbyStart");
    io_registry.Register<UILobbyAge>("UILobbyAge");
    io_registry.Register<UILobbyMain>("UILobbyMain");
    io_registry.Register<UILobbyCustomer>("UILobbyCustomer");
    io_registry.Register<UIUnlockEventInstruction>("UIUnlockEventInstruction");
    io_registry.Register<UILobbyInformation>("UILobbyInformation");
    io_registry.Register<UILobbyCredits>("UILobbyCredits");
    io_registry.Register<UILobbyPersistent>("UILobbyPersistent");
    io_registry.Register<UIHub>("UIHub");
    io_registry.Register<FALobbyStartActivity>("FALobbyStartActivity");
    io_registry.Register<FALobbyShowUnlockInstruction>("FALobbyShowUnlockInstruction");
    io_registry.Register<FAAudioMuteToggle>("FAAudioMuteToggle");
    io_registry.Register<FAPlaySound2D>("FAPlaySound2D");
    io_registry.Register<PrimitiveChangeToLobby>("PrimitiveChangeToLobby");
    io_registry.Register<CharacterSelectDirector>("CharacterSelectDirector");
    io_registry.Register<EventDirector>("EventDirector");
    io_registry.Register<UIEventMain>("UIEventMain");
    io_registry.Register<UIEventGiftBox>("UIEventGiftBox");
    io_registry.Register<UIEventReward>("UIEventReward");
    io_registry.Register<FAValidateEvent>("FAValidateEvent");
    io_registry.Register<UICharacterSelect>("UICharacterSelect");
}

} // namespace game
