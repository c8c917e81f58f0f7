/*
 * Sets up the salon scene and hands control to its flow. OnRegisteringLocalServices fills the
 * service provider first; ActivityStart then takes the avatar, animation and parallax services
 * from it, stages the customer and installs the salon state. A missing customer or avatar service
 * does not stop the start, so the salon can open with an empty stage. SalonUIShared is reset both
 * at registration and on dispose, which keeps its use within one scene's life.
 */
#include "hair/salon/SalonDirector.h"

#include "hair/head/HairService.h"
#include "hair/salon/FSHairSalon.h"
#include "hair/salon/ParallaxService.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/salon/UIHairTool.h"
#include "hair/tools/ToolService.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/UICurtain.h"
#include "flow/states/FSGeneric.h"
#include "framework/core/ConditionalTemplateService.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

void SalonDirector::DescribeFields(engine::FieldList<SalonDirector>& out_fields) {
    out_fields.Add("m_avatarStartingPos", &SalonDirector::m_avatarStartingPos);
}

void SalonDirector::OnRegisteringLocalServices() {
    // Comes before the services so that they start with the shared UI entry already reset for this
    // World.
    SalonUIShared::Reset(GetWorld());
    m_serviceProvider->RegisterService<FlowService>();
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    m_serviceProvider->RegisterService<ToolService>();
    m_serviceProvider->RegisterService<HairService>();
    m_serviceProvider->RegisterService<ParallaxService>();
    m_serviceProvider->RegisterService<CharacterAnimationService>();
    m_serviceProvider->RegisterService<SalonParticleService>();
    m_serviceProvider->RegisterService<TutorialService>();
    m_serviceProvider->RegisterService<ActivityValidationService>();
    m_serviceProvider->RegisterService<ConditionalTemplateService>();
}

void SalonDirector::ActivityStart() {
    // The run's curtain is first made by whichever scene loads first; started here, it opens.
    if (UICurtain* curtain = UICurtain::Find(); curtain != nullptr && curtain->GetFSMState() == FlowStateFSM::State::COUNT) {
        curtain->Initialize(nullptr);
    }
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    // The cast gives null for a customer whose character is not a Character, so that case takes
    // the same warning path as having no customer.
    std::shared_ptr<Character> character =
        m_customer != nullptr ? std::dynamic_pointer_cast<Character>(m_customer->GetCharacter()) : nullptr;
    if (character == nullptr) {
        engine::Log::Warning("SalonDirector::ActivityStart", "no active customer; the salon opens without her");
    } else if (avatars != nullptr) {
        CharacterAvatar* avatar = avatars->CreateAvatar(character, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                        CharacterAvatar::HairMode::NORMAL, CharacterAvatar::k_editHair);
        if (avatar != nullptr) {
            avatar->SetSortingOrder(0);
            // The avatar may have no transform; it then stays where it was created.
            if (engine::Transform* rig = avatar->GetTrans()) rig->SetPosition(m_avatarStartingPos);
        }
    }

    // The state receives its services here, so both must be registered before ActivityStart runs.
    m_salonGlobal = std::make_shared<FSHairSalon>(GetService<CharacterAnimationService>(), GetService<ParallaxService>());
    FlowStateSet::AddStaticState(FlowStateType::HAIR_SALON, m_salonGlobal);
    SetActivityFlowState(m_salonGlobal);
    // Without a flow service the salon state is still registered and set as the activity's state,
    // but nothing is pushed on the stack.
    if (m_flowService == nullptr) return;
    m_flowService->AddGlobalState(m_salonGlobal);
    m_flowService->PushState(std::make_shared<FSGeneric>(FlowStateType::NONE, FlowStateLayer::MAIN, k_decoyName));
}

void SalonDirector::OnLocalDirectorDispose() { SalonUIShared::Reset(GetWorld()); }

} // namespace game
