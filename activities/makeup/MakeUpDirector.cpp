/*
 * Sets up the make-up scene. It registers the local services, and on start makes the customer's
 * avatar, wraps it in an adapter and pushes a make-up state built on that adapter to the flow
 * service. A missing customer or avatar does not stop the start: the error is logged and the state
 * runs on an adapter without a character.
 */
#include "activities/makeup/MakeUpDirector.h"

#include "activities/makeup/CharacterMakeUpAvatar.h"
#include "activities/makeup/FSMakeUp.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/UICurtain.h"
#include "framework/media/AudioUtils.h"
#include "progress/activity/ActivityMusic.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/Log.h"

namespace game {

MakeUpDirector::MakeUpDirector() = default;
MakeUpDirector::~MakeUpDirector() = default;

void MakeUpDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    RegisterSlot(ServiceSlot::HAIR);
    m_serviceProvider->RegisterService<CharacterAnimationService>();
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    RegisterSlot(ServiceSlot::SALON_PARTICLES);
    m_serviceProvider->RegisterService<ActivityValidationService>();
    m_serviceProvider->RegisterService<TutorialService>();
}

void MakeUpDirector::ActivityStart() {
    // Stays null when there is no customer or when her character is not a Character; either way no
    // avatar is made.
    std::shared_ptr<Character> character =
        m_customer != nullptr ? std::dynamic_pointer_cast<Character>(m_customer->GetCharacter()) : nullptr;
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    CharacterAvatar* avatar = nullptr;
    if (character != nullptr && avatars != nullptr) {
        avatar = avatars->CreateAvatar(character, AttachmentPolicy::DISALLOW_ACCESSORIES, IAvatarBody::ClothingMode::ROBED,
                                       CharacterAvatar::HairMode::NONE, CharacterAvatar::k_editMakeup, k_makeUpCharacterLocation,
                                       k_makeUpCharacterScale);
    }
    if (avatar != nullptr) {
        avatar->SetSortingOrder(0);
    } else {
        engine::Log::Error("MakeUpDirector::ActivityStart", "no customer avatar could be made; the make-up scene opens without her");
    }
    // A run started in this scene has not met the run's curtain yet: it opens for the state.
    if (UICurtain* curtain = UICurtain::Find(); curtain != nullptr && curtain->GetFSMState() == FlowStateFSM::State::COUNT) {
        curtain->Initialize(nullptr);
    }
    // The character is handed over just when its avatar was made. The adapter must exist before
    // the state, which is built on a reference to it, and must stay alive while the state uses it.
    m_avatar = std::make_unique<CharacterMakeUpAvatar>(avatar != nullptr ? character : nullptr, GetService<CharacterAnimationService>());
    m_makeUpState = std::make_shared<FSMakeUp>(*m_avatar);
    SetActivityFlowState(m_makeUpState);
    // Without a flow service the state is created and registered as the activity's state, but is
    // not pushed.
    if (m_flowService != nullptr) m_flowService->PushState(m_makeUpState);
    PlayActivityMusic(AudioUtils::k_salonMusicId);
}

void MakeUpDirector::OnLocalDirectorDispose() {
    // The flow service drops the state only when it goes; until then the state's avatar adapter
    // must answer (none, once the avatar service has destroyed her avatar).
    SetActivityFlowState(nullptr);
}

} // namespace game
