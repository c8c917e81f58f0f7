/*
 * Sets up the dress-up scene in two steps: services are registered first, then the start hook
 * builds the customer's avatar and wraps it in the flow state that handles the taps. The state
 * refers to both the avatar and the animation service, so the avatar must exist before the state
 * is made. If the customer or the avatar cannot be had, the hook leaves early and no state is
 * opened.
 */
#include "activities/dressup/DressUpDirector.h"

#include "activities/dressup/FSDressUp.h"
#include "character/animation/CharacterAnimationController.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/Log.h"

namespace game {

void DressUpDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<FlowService>();
    RegisterSlot(ServiceSlot::HAIR);
    m_serviceProvider->RegisterService<CharacterAnimationService>();
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    RegisterSlot(ServiceSlot::SALON_PARTICLES);
    m_serviceProvider->RegisterService<ActivityValidationService>();
    m_serviceProvider->RegisterService<TutorialService>();
}

void DressUpDirector::ActivityStart() {
    // The cast yields null for a missing customer and for one whose character is of another type;
    // both end in the same early return.
    std::shared_ptr<Character> character =
        m_customer != nullptr ? std::dynamic_pointer_cast<Character>(m_customer->GetCharacter()) : nullptr;
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    if (character == nullptr || avatars == nullptr) {
        engine::Log::Error("DressUpDirector::ActivityStart", "no active customer or no avatar service; the boutique stays empty");
        return;
    }
    CharacterAvatar* avatar = avatars->CreateAvatar(character, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                    CharacterAvatar::HairMode::FIXED, CharacterAvatar::k_editBody,
                                                    k_dressUpCharacterLocation, k_dressUpCharacterScale);
    if (avatar == nullptr) return;  // logged by the avatar service
    avatar->GetAnimController().StopEyeTracking();
    avatar->SetSortingOrder(0);
    // Shared ownership: the director and the flow service both hold this state.
    m_dressUpState = std::make_shared<FSDressUp>(*avatar, GetService<CharacterAnimationService>());
    SetActivityFlowState(m_dressUpState);
    if (m_flowService != nullptr) m_flowService->PushState(m_dressUpState);
}

} // namespace game
