#include "lobby/menu/LobbySceneController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "lobby/menu/MenuCameraControl.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <algorithm>

namespace game {

void LobbySceneController::Init() {
    engine::World& world = GetObject().GetWorld();
    m_customerNode = world.FindObject(k_customerNodeName);
    m_doorControl = world.FindComponent<DoorControl>();
    m_cameraControl = world.FindComponent<MenuCameraControl>();
    if (m_customerNode.Get() == nullptr) {
        engine::Log::Warning("LobbySceneController::Init", "no '{}' in the scene; the customer is not shown", k_customerNodeName);
    }
    m_doPresentCustomer = false;
    m_initialized = true;
}

MenuCameraControl* LobbySceneController::GetCameraControl() const { return m_cameraControl.Get(); }
DoorControl* LobbySceneController::GetDoorControl() const { return m_doorControl.Get(); }

bool LobbySceneController::SetCustomer(Characters in_character) {
    if (m_customer.IsValid()) {
        if (m_customer.GetCharacter() == in_character) return true;
        m_customer.Destroy();
    }
    if (in_character == Characters::NONE) return true;
    engine::SceneObject* node = m_customerNode.Get();
    if (node == nullptr) return false;
    m_customer = LobbyCustomerFigure::Create(in_character, node->GetTransform());
    MoveCharacterBehindDoor();
    return m_customer.IsValid();
}

void LobbySceneController::SetNodeScale(float in_scale) {
    if (engine::SceneObject* node = m_customerNode.Get()) node->GetTransform().SetLocalScale(glm::vec3(in_scale));
}

void LobbySceneController::MoveCharacterBehindDoor() {
    SetNodeScale(k_characterWaitScale);
    m_customer.SetSortingOrder(-30);
}

void LobbySceneController::MoveCharacterInFrontOfDoor() {
    if (engine::SceneObject* node = m_customerNode.Get()) {
        glm::vec3 position = node->GetTransform().GetLocalPosition();
        position.y = k_inFrontOfDoorYPosition;
        node->GetTransform().SetLocalPosition(position);
    }
    m_scaleTimer = -1.0f;
    SetNodeScale(k_characterActiveScale);
    m_customer.SetSortingOrder(10);
}

void LobbySceneController::PresentCustomer() {
    const GameService* gameService = GlobalDirector::Service<GameService>();
    const Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    if (game == nullptr || game->GetState() == GameState::VACANT) return;
    MoveCharacterBehindDoor();
    if (MenuCameraControl* camera = m_cameraControl.Get()) camera->TweenTo(MenuCameraControl::CameraState::CentredOut, k_characterScaleTime);
    m_customer.PlayReaction("wave");
    m_scaleTimer = 0.0f;
}

void LobbySceneController::SetDoorOpen(bool in_open, bool) {
    if (DoorControl* door = m_doorControl.Get()) door->SetOpen(in_open);
}

void LobbySceneController::OnFrame() {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (m_doPresentCustomer) {
        SetDoorOpen(true);
        const DoorControl* door = m_doorControl.Get();
        if (door != nullptr && door->IsOpen()) characterMoveForwardTimer += dt;
        if (characterMoveForwardTimer > k_characterMoveForwardDelay) {
            PresentCustomer();
            m_doPresentCustomer = false;
            characterMoveForwardTimer = 0.0f;
        }
    }
    if (IsScaling()) {
        m_scaleTimer = std::min(m_scaleTimer + dt, k_characterScaleTime);
        const float t = m_scaleTimer / k_characterScaleTime;
        SetNodeScale(k_characterWaitScale + (k_characterActiveScale - k_characterWaitScale) * t);
        if (m_scaleTimer >= k_characterScaleTime) m_scaleTimer = -1.0f;
    }
}

} // namespace game
