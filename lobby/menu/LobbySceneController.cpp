/*
 * Looks up the customer node, door and camera once, then hangs the chosen customer's avatar under
 * that node and stages her entrance. Init must run first, as it fills the references the other
 * methods read. SetCustomer leaves her at the waiting scale; BeginPresentingCustomer only raises a
 * flag, and OnFrame then opens the door, counts game time and calls PresentCustomer. No avatar
 * pointer is kept here: she is looked up through her record, so the record and the avatar service
 * together decide whether she counts as shown.
 */
#include "lobby/menu/LobbySceneController.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "lobby/menu/MenuCameraControl.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game {

namespace {

// Her idles, entrance and reactions: the packaged settings named after her.
std::shared_ptr<const CharacterAnimationSettings> LoadAnimationSettings(Characters in_character) {
    // The path uses the lower-case name: a character named "Abc" would load
    // "Characters/AnimationSettings/abc".
    std::string name = CharacterUtils::CharacterToName(in_character);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char can be negative.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char in_c) { return static_cast<char>(std::tolower(in_c)); });
    return CharacterAnimationSettings::Load(std::string(LobbySceneController::k_animationSettingsFolder) + name);
}

} // namespace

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

// The director is fetched on every call instead of being cached; with no director the result is
// null, so callers must check it.
CharacterAvatarService* LobbySceneController::Avatars() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<CharacterAvatarService>() : nullptr;
}

CharacterAnimationService* LobbySceneController::Animations() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr;
}

CharacterAvatar* LobbySceneController::GetCustomerAvatar() const {
    const CharacterAvatarService* avatars = Avatars();
    return avatars != nullptr && m_customerRecord != nullptr ? avatars->TryGetAvatar(*m_customerRecord) : nullptr;
}

bool LobbySceneController::SetCustomer(Characters in_character) {
    CharacterAvatarService* avatars = Avatars();
    // A non-null avatar implies that the service and the record are both there, so the block uses
    // them unchecked. Asking again for the same character keeps the avatar, but if the avatar is
    // gone the code goes on and builds a new one.
    if (GetCustomerAvatar() != nullptr) {
        if (m_customer == in_character) return true;
        avatars->DestroyAvatar(*m_customerRecord);
    }
    // Cleared before anything can fail, so every early return below leaves no record and
    // Characters::NONE instead of the previous customer.
    m_customerRecord.reset();
    m_customer = Characters::NONE;
    if (in_character == Characters::NONE) return true;
    engine::SceneObject* node = m_customerNode.Get();
    if (node == nullptr) return false;
    if (avatars == nullptr) {
        engine::Log::Error("LobbySceneController::SetCustomer", "the scene has no avatar service; the customer is not shown");
        return false;
    }
    // The game's own record of its active customer, so that what the lobby shows is what she wears.
    GameService* gameService = GlobalDirector::Service<GameService>();
    Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    // The game's record is used only if its active customer is the one asked for. In the other
    // cases, and when the cast fails, the record stays null and one is loaded for the character.
    Game::Customer* active = game != nullptr && game->GetActiveCustomerType() == in_character ? game->GetActiveCustomer() : nullptr;
    std::shared_ptr<Character> record = active != nullptr ? std::dynamic_pointer_cast<Character>(active->GetCharacter()) : nullptr;
    if (record == nullptr) record = Character::LoadCustomerCharacter(in_character);
    CharacterAvatar* avatar = record != nullptr ? avatars->CreateAvatar(record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                                       CharacterAvatar::HairMode::FIXED, 0, std::nullopt, std::nullopt,
                                                                       LoadAnimationSettings(in_character))
                                                : nullptr;
    // Each step passes null on, so the one container check below covers a missing record, avatar,
    // rig or parent. The rig's parent object is what gets moved, not the rig itself.
    engine::Transform* rig = avatar != nullptr ? avatar->GetTrans() : nullptr;
    engine::SceneObject* container = rig != nullptr ? rig->GetObject().GetParent() : nullptr;
    if (container == nullptr) return false;  // logged by the avatar service
    container->GetTransform().SetParent(&node->GetTransform(), false);
    // The record must be stored before MoveCharacterBehindDoor, because the sorting order is set
    // through GetCustomerAvatar, which finds nothing without it.
    m_customerRecord = std::move(record);
    m_customer = in_character;
    MoveCharacterBehindDoor();
    return true;
}

void LobbySceneController::SetNodeScale(float in_scale) {
    if (engine::SceneObject* node = m_customerNode.Get()) node->GetTransform().SetLocalScale(glm::vec3(in_scale));
}

void LobbySceneController::MoveCharacterBehindDoor() {
    // The scale goes on the node and so needs no avatar, while the sorting order goes on the
    // avatar and is skipped when there is none. The -30 here against 10 in front of the door is
    // what changes her place in the drawing order.
    SetNodeScale(k_characterWaitScale);
    SetCustomerSortingOrder(-30);
}

void LobbySceneController::MoveCharacterInFrontOfDoor() {
    if (engine::SceneObject* node = m_customerNode.Get()) {
        // Only y is replaced; x and z keep their present values.
        glm::vec3 position = node->GetTransform().GetLocalPosition();
        position.y = k_inFrontOfDoorYPosition;
        node->GetTransform().SetLocalPosition(position);
    }
    SetNodeScale(k_characterActiveScale);
    SetCustomerSortingOrder(10);
}

void LobbySceneController::SetCustomerSortingOrder(int in_order) {
    if (CharacterAvatar* avatar = GetCustomerAvatar()) avatar->SetSortingOrder(in_order);
}

bool LobbySceneController::IsScaling() const {
    const CharacterAnimationService* animations = Animations();
    return animations != nullptr && animations->IsScaling();
}

void LobbySceneController::PresentCustomer() {
    const GameService* gameService = GlobalDirector::Service<GameService>();
    const Game* game = gameService != nullptr ? gameService->GetGame() : nullptr;
    // With no game or a vacant one there is nobody to bring forward, so camera, scale and
    // animation are left alone. OnFrame still counts the request as done.
    if (game == nullptr || game->GetState() == GameState::VACANT) return;
    // Puts her back to the waiting scale first, so that the growth from 0.14 to 0.20 starts from
    // what is on screen. The camera gets the same 1.1 s as the growth.
    MoveCharacterBehindDoor();
    if (MenuCameraControl* camera = m_cameraControl.Get()) camera->TweenTo(MenuCameraControl::CameraState::CentredOut, k_characterScaleTime);
    if (CharacterAnimationService* animations = Animations()) {
        animations->HandleEvent(CharacterAnimationService::EventTrigger::INTRO);
        animations->ScaleCharacter(k_characterWaitScale, k_characterActiveScale, k_characterScaleTime);
    }
}

void LobbySceneController::PlayCustomerSuccess() {
    if (CharacterAnimationService* animations = Animations()) animations->HandleEvent(CharacterAnimationService::EventTrigger::SUCCESS);
}

void LobbySceneController::SetDoorOpen(bool in_open, bool) {
    if (DoorControl* door = m_doorControl.Get()) door->SetOpen(in_open);
}

void LobbySceneController::OnFrame() {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    if (m_doPresentCustomer) {
        // Repeated on every frame while the request is pending; DoorControl ignores a value it
        // already has, so the door sound is not repeated.
        SetDoorOpen(true);
        const DoorControl* door = m_doorControl.Get();
        // Time counts only while the door reads open. With frames of 0.25 s the timer goes 0.25,
        // 0.5, 0.75, 1.0, and she comes forward on the fourth, the first value above 0.8.
        if (door != nullptr && door->IsOpen()) characterMoveForwardTimer += dt;
        if (characterMoveForwardTimer > k_characterMoveForwardDelay) {
            PresentCustomer();
            m_doPresentCustomer = false;
            // Back to zero so that the next request waits the full delay again.
            characterMoveForwardTimer = 0.0f;
        }
    }
}

} // namespace game
