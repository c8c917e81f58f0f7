#pragma once
// The director of the lobby scene "MainMenu": the scene services, every lobby screen under its
// key, the curtain, the persistent lobby screen, the main theme, and the first screen: with a
// customer active, her arrival on the first visit of the run and the hub later; else the start
// screen. Banners show only once the player's age is known. Lives with its scene. Main
// thread only.

#include "engine/core/Ref.h"
#include "flow/FlowTypes.h"
#include "framework/core/LocalDirector.h"
#include "lobby/LobbyFlowHooks.h"

#include <memory>

namespace game {

class FSLobbyPersistent;
class Game;
class LobbySceneController;

class LobbyDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "LobbyDirector"; }

    // The current scene director when it is a lobby director, else null.
    static LobbyDirector* GetLobbyDirectorInstance();

    // The first screen of this lobby visit.
    FlowStateType InitLobbyFlow() const;
    // The hub has not been reached in this run ("RuntimeLaterEntry" unset).
    bool IsFirstEntry() const;
    // A customer is active.
    bool IsCharacterSelected() const;
    LobbySceneController* GetSceneController() const { return SceneController.Get(); }
    FSLobbyPersistent* GetLobbyPersistentState() const { return m_lobbyPersistent.get(); }

protected:
    void StartOnState() override;
    void OnRegisteringLocalServices() override;

private:
    engine::Ref<LobbySceneController> SceneController;
    Game* m_game = nullptr;
    std::shared_ptr<FSLobbyPersistent> m_lobbyPersistent;
    LobbyFlowHooks m_flowHooks;
};

} // namespace game
