#pragma once
// The dress-up scene's one flow state: a tap on a garment button puts the garment on or takes
// it off (ApplyClothing in DressUpClothing.h) and the state does the scene's side of it: the
// customer's happy reaction, a sparkle burst at the garment's place, one point of score for the
// garment's category, the menus' selection, and the body saved at once. Back from a lock offer
// it wears the menu's choice once it is free, or reverts the menu. Held by the scene's director
// and the flow service; the avatar and the services outlive it. Main thread only.

#include "activities/dressup/DressUpClothing.h"
#include "activities/banks/OutfitBank.h"
#include "flow/IFlowAction.h"
#include "progress/activity/FSActivity.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine { class ParticleSystem; }

namespace game {

class ActivityValidationService;
class CharacterAnimationService;
class CharacterAvatar;
class CharacterBody;
class UIDressUp;

// What a garment button's flow action offers the menus: the garment it carries.
class IFADressUpApply {
public:
    virtual ~IFADressUpApply() = default;
    virtual void SetDressUpId(const std::string& in_dressUpId) = 0;
};

// The flow action of every garment button: hands its garment to the dress-up state.
class FADressUpApplyClothing final : public engine::Component, public IFlowActionMono, public IFADressUpApply {
public:
    std::string m_clothing;  // serialised: the garment id

    static void DescribeFields(engine::FieldList<FADressUpApplyClothing>& out_fields);
    void SetDressUpId(const std::string& in_dressUpId) override { m_clothing = in_dressUpId; }
    // The dress-up state's ApplyClothing(m_clothing, true); NOT_EXECUTED (logged) in any other state.
    FlowActionResult Execute(FlowState& in_state) override;
};

class FSDressUp final : public FSActivity, private IDressUpScene {
public:
    static constexpr const char* k_name = "DressUp";
    static constexpr const char* k_particlesTemplatePath = "Prefabs/Particles/clothing_shine_particles";
    static constexpr int k_saveBodyFlag = 2;  // the worn clothing

    // Where the sparkles burst for a garment of in_category (the origin for a category without a place).
    static glm::vec3 ParticleEmitterPosition(OutfitCategory in_category);

    // in_animService may be null (no reaction).
    FSDressUp(CharacterAvatar& in_avatar, CharacterAnimationService* in_animService);
    ~FSDressUp() override;

    FlowStateType GetFlowStateType() const override { return FlowStateType::DRESSUP_MAIN; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MAIN; }
    FlowActionResult HandleBackCommand() override;

    // A garment tap: EXECUTED_EXCLUSIVE when the body changed, else NOT_EXECUTED.
    FlowActionResult ApplyClothing(const std::string& in_clothing, bool in_removeIfApplied);
    // Writes the customer's worn clothing (save flag 2); logged and nothing written without a character.
    void SaveCustomer() override;

protected:
    // The scene's UIDressUp becomes the state's UI; false without one.
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;
    void StartActiveState() override;

private:
    // --- IDressUpScene
    void OnClothingPutOn(const OutfitData& in_outfit, std::string_view in_subTask) override;
    void OnWornClothingChanged(const std::vector<std::string>& in_worn) override;
    void SaveBody() override;
    void RevertMenuSelection() override;

    CharacterBody* GetBody() const;

    CharacterAvatar& m_avatar;
    CharacterAnimationService* m_animService = nullptr;  // a service of the scene; outlives the state
    ActivityValidationService* m_validationService = nullptr;
    engine::Ref<engine::ParticleSystem> m_changeClothesParticles;
    engine::Ref<UIDressUp> m_dressUpUI;
    bool m_firstActivation = true;
};

} // namespace game
