/*
 * Sets up the photo-shoot scene in two steps: the local services are registered first, then
 * StartOnState fills the shared state set, builds the avatars and pushes the main event screen.
 * CreateAvatars takes the customer from the global GameService, picks the friends by memory and
 * passes all of them to the scene controller, which StartOnState must have looked up before. A
 * missing game, controller or curtain only leaves out its own part, while without a flow service
 * no screen is pushed.
 */
#include "lobby/event/EventDirector.h"

#include "camera/event/EventPhotoService.h"
#include "camera/event/EventSceneController.h"
#include "camera/event/FSEventPhotos.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/animation/CharacterAnimationSettings.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/ConditionalTemplateService.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/LobbyFlowHooks.h"
#include "lobby/event/EventStates.h"
#include "platform/Device.h"
#include "progress/GameService.h"
#include "progress/tutorial/TutorialService.h"
#include "publisher/VantixService.h"

namespace game {

namespace {

// One source is shared by all directors and stays until it is replaced. Setting an empty function
// brings back the device's own figure.
std::function<int()>& MemorySource() {
    static std::function<int()> source;
    return source;
}

int SystemMemoryMegabytes() { return MemorySource() ? MemorySource()() : platform::Device::GetSystemMemoryMegabytes(); }

} // namespace

// The limit itself counts as low: 512 gives one friend, 513 gives two. RAVINIA at 1024 gets
// MORVELLA on the left and SEAMORA on the right, but at 512 SEAMORA alone on the left, so the left
// friend can differ between devices. No branch pairs a customer with herself; a new customer who
// is also a friend in the default line needs her own case.
EventFriends EventFriends::Choose(Characters in_customer, int in_memoryMegabytes) {
    const bool roomy = in_memoryMegabytes > k_lowMemoryMegabytes;
    switch (in_customer) {
    case Characters::RAVINIA: return roomy ? EventFriends{Characters::MORVELLA, Characters::SEAMORA} : EventFriends{Characters::SEAMORA, Characters::NONE};
    case Characters::SEAMORA: return roomy ? EventFriends{Characters::RAVINIA, Characters::MORVELLA} : EventFriends{Characters::RAVINIA, Characters::NONE};
    default: return roomy ? EventFriends{Characters::RAVINIA, Characters::SEAMORA} : EventFriends{Characters::RAVINIA, Characters::NONE};
    }
}

EventDirector::EventDirector() = default;
EventDirector::~EventDirector() = default;

void EventDirector::SetMemorySourceForTesting(std::function<int()> in_source) { MemorySource() = std::move(in_source); }

// These services belong to the scene: the methods below fetch the flow and avatar services from
// here, and the event screens reach EventPhotoService through the current local director.
void EventDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    RegisterSlot(ServiceSlot::HAIR);
    m_serviceProvider->RegisterService<CharacterAnimationService>();
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    m_serviceProvider->RegisterService<EventPhotoService>();
    m_serviceProvider->RegisterService<TutorialService>();
    m_serviceProvider->RegisterService<ConditionalTemplateService>();
}

void EventDirector::CreateAvatars() {
    GameService* service = GlobalDirector::Service<GameService>();
    Game* game = service != nullptr ? service->GetGame() : nullptr;
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    if (game == nullptr || avatars == nullptr) {
        engine::Log::Error("EventDirector::CreateAvatars", "no game or no avatar service; the stage stays empty");
        return;
    }
    // A VACANT game is given its next customer before the active one is read. If there is still
    // none, or her character is not a Character, the method stops before any avatar is made.
    if (game->GetState() == GameState::VACANT) game->ActivateNextCustomer();
    Game::Customer* customer = game->GetActiveCustomer();
    std::shared_ptr<Character> character = customer != nullptr ? std::dynamic_pointer_cast<Character>(customer->GetCharacter()) : nullptr;
    if (character == nullptr) {
        engine::Log::Error("EventDirector::CreateAvatars", "no active customer; the stage stays empty");
        return;
    }
    // A null character gives a null avatar, so a friend that fails to load is passed on as null
    // instead of stopping the others.
    const auto create = [avatars](std::shared_ptr<Character> in_character, std::shared_ptr<const CharacterAnimationSettings> in_settings) {
        return in_character == nullptr ? nullptr
                                        : avatars->CreateAvatar(std::move(in_character), AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                                CharacterAvatar::HairMode::FIXED, 0, glm::vec3(0.0f), glm::vec3(1.0f),
                                                                std::move(in_settings));
    };
    CharacterAvatar* customerAvatar = create(character, nullptr);
    if (customerAvatar != nullptr) customerAvatar->SetSortingOrder(k_customerSortingOrder);

    const int memory = SystemMemoryMegabytes();
    const EventFriends friends = EventFriends::Choose(customer->GetChar(), memory);
    CharacterAvatar* left = create(Character::LoadBrandDefaultCharacter(friends.left), CharacterAnimationSettings::Load(k_leftSettingsPath));
    // With one friend, neither the right character nor her settings are loaded, which saves their
    // memory on a small device.
    CharacterAvatar* right = friends.right == Characters::NONE
                                 ? nullptr
                                 : create(Character::LoadBrandDefaultCharacter(friends.right), CharacterAnimationSettings::Load(k_rightSettingsPath));
    // Either friend may be null here. Init comes first, since the arrangement concerns the avatars
    // it hands over.
    if (m_eventSceneController != nullptr) {
        m_eventSceneController->Init(avatars, customerAvatar, left, right);
        m_eventSceneController->SetCharacterArrangement("PreShoot");
    }
    // 10 against the customer's 20 sorts the left friend apart from her; the right friend keeps
    // the order her avatar already has.
    if (left != nullptr) left->SetSortingOrder(k_leftFriendSortingOrder);
}

void EventDirector::StartOnState() {
    // The state set is reached through static calls and does not belong to this director, so it is
    // emptied before the event's own screens go in.
    FlowStateSet::ClearStaticStates();
    FlowStateSet::AddStaticState(FlowStateType::EVENT_MAIN, std::make_shared<FSEventMain>());
    FlowStateSet::AddStaticState(FlowStateType::EVENT_PHOTO, std::make_shared<FSEventPhotos>());
    FlowStateSet::AddStaticState(FlowStateType::EVENT_GIFTBOX, std::make_shared<FSEventGiftBox>());
    FlowStateSet::AddStaticState(FlowStateType::EVENT_REWARD, std::make_shared<FSEventReward>());
    FlowStateSet::AddStaticState(FlowStateType::DEBUG, std::make_shared<FSDebug>());

    // Looked up before CreateAvatars, which reads this member to arrange the avatars.
    m_eventSceneController = GetWorld().FindComponent<EventSceneController>();
    if (m_eventSceneController == nullptr) engine::Log::Warning("EventDirector::StartOnState", "no EventSceneController in the scene; the avatars stand unarranged");
    CreateAvatars();

    if (VantixService* vantix = GlobalDirector::Service<VantixService>()) vantix->ShowBannerAds();
    FlowService* flow = GetService<FlowService>();
    if (flow == nullptr) return;
    if (UICurtain* curtain = UICurtain::Find()) {
        // COUNT marks a curtain whose state machine has not been started; one in another state is
        // not initialised again.
        if (curtain->GetFSMState() == FlowStateFSM::State::COUNT) curtain->Initialize(nullptr);
        flow->SetCurtainUI(curtain);
    }
    // The hooks go on before the push, so that the tutorial and breadcrumb listeners are already
    // in place for the first state.
    m_flowHooks.Install(*flow);
    flow->PushState(FlowStateSet::GetStaticState(FlowStateType::EVENT_MAIN));
}

} // namespace game
