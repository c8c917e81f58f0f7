/*
 * Runs the dress-up scene between the garment buttons, the avatar's clothing layer and the menus.
 * A button's action reaches ApplyClothing, which hands the body and this state to the free
 * function of the same name; that function calls back into the private scene methods for reaction,
 * score, menu marks and saving. Activation takes a different route the first time, when it only
 * marks what is worn, and on later returns, when it tries the menu's choice again. Particles,
 * validation service and UI may each be missing, and the step that needs them is then skipped.
 */
#include "activities/dressup/FSDressUp.h"

#include "activities/dressup/CharacterBody.h"
#include "activities/dressup/UIDressUp.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioUtils.h"
#include "progress/activity/ActivityMusic.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/banks/LockBank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/serial/Fields.h"

namespace game {

// ---- FADressUpApplyClothing -----------------------------------------------------------------

void FADressUpApplyClothing::DescribeFields(engine::FieldList<FADressUpApplyClothing>& out_fields) {
    out_fields.Add("m_clothing", &FADressUpApplyClothing::m_clothing);
}

FlowActionResult FADressUpApplyClothing::Execute(FlowState& in_state) {
    auto* dressUp = dynamic_cast<FSDressUp*>(&in_state);
    if (dressUp == nullptr) {
        engine::Log::Warning("FADressUpApplyClothing::Execute", "state '{}' is not the dress-up state; '{}' is not worn",
                             in_state.GetName(), m_clothing);
        return FlowActionResult::NOT_EXECUTED;
    }
    // The true makes the button a toggle: a second tap on a worn garment takes it off.
    return dressUp->ApplyClothing(m_clothing, true);
}

// ---- FSDressUp ------------------------------------------------------------------------------

glm::vec3 FSDressUp::ParticleEmitterPosition(OutfitCategory in_category) {
    // Fixed points, not read from the avatar: if the customer's location or scale in the director
    // changes, these heights need adjusting with it. They run from 7.7 for earrings down to -5 for
    // shoes and boots.
    switch (in_category) {
        case OutfitCategory::TOP: return {0.0f, 4.5f, 0.0f};
        case OutfitCategory::DRESS_LONG: return {0.0f, 4.0f, 0.0f};
        case OutfitCategory::TROUSERS: return {0.0f, 1.0f, 0.0f};
        case OutfitCategory::SKIRT: return {0.0f, 1.6f, 0.0f};
        case OutfitCategory::SHORTS: return {0.0f, 2.68f, 0.0f};
        case OutfitCategory::SHOES:
        case OutfitCategory::BOOTS: return {0.0f, -5.0f, 0.0f};
        case OutfitCategory::SOCKS: return {0.0f, -3.5f, 0.0f};
        case OutfitCategory::NECKLACES: return {0.0f, 6.0f, 0.0f};
        case OutfitCategory::EARRINGS: return {0.0f, 7.7f, 0.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

FSDressUp::FSDressUp(CharacterAvatar& in_avatar, CharacterAnimationService* in_animService)
    : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE), m_avatar(in_avatar), m_animService(in_animService) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* particles = world != nullptr ? world->Instantiate(k_particlesTemplatePath) : nullptr;
    m_changeClothesParticles = particles != nullptr ? particles->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
    // Only a warning, because the empty reference is tested again at each burst and dressing works
    // without it.
    if (m_changeClothesParticles.Get() == nullptr) {
        engine::Log::Warning("FSDressUp::FSDressUp", "no particle system in '{}'; garments go on without sparkles", k_particlesTemplatePath);
    }
}

FSDressUp::~FSDressUp() = default;

// The avatar hands out its body by interface. The result is null when there is none or it is of
// another kind, so callers test it before use.
CharacterBody* FSDressUp::GetBody() const { return dynamic_cast<CharacterBody*>(m_avatar.GetBody()); }

bool FSDressUp::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIDressUp* ui = world != nullptr ? world->FindComponent<UIDressUp>() : nullptr;
    if (ui == nullptr) return false;
    // The typed reference serves this class, while m_activityUI and SetUI give the base classes
    // the same object. Initialize comes last, once all three are in place.
    m_dressUpUI = ui;
    m_activityUI = ui;
    SetUI(ui);
    ui->Initialize(this);
    return true;
}

void FSDressUp::StartPresentingState() {
    FSActivity::StartPresentingState();
    PlayActivityMusic(AudioUtils::k_salonMusicId);
    LocalDirector* director = LocalDirector::GetInstance();
    // Stays null without a local director or without the service; garments then go on unscored.
    m_validationService = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
}

void FSDressUp::StartActiveState() {
    CharacterBody* body = GetBody();
    UIDressUp* ui = m_dressUpUI.Get();
    if (body != nullptr && ui != nullptr) {
        // The first activation copies the body's state into the menus and changes nothing on the
        // body. Later ones go the other way, from the menu's selection to the body.
        if (m_firstActivation) {
            m_firstActivation = false;
            ui->Select(body->CreateData().Clothing);
        } else {
            // Back from a lock dialog or a rewarded video: the choice on screen, if it is free now.
            const UIDressUp::SelectedPairing* selected = ui->FilterFirstSelectedItemsByCurrentCategory();
            // Points into the UI's own list of buttons rather than at a copy. It stays valid
            // through the call below, because re-marking the menus reads that list without
            // rebuilding it.
            const std::string* id = selected != nullptr ? &selected->m_outfitId : nullptr;
            const bool stillLocked = id != nullptr && LockBank::GetInstance().IsLocked(*id);
            ReapplySelectedClothing(*body, id, stillLocked, *this);
        }
    }
    FSActivity::StartActiveState();
}

FlowActionResult FSDressUp::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    return flow != nullptr ? BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this) : FlowActionResult::NO_ACTION;
}

FlowActionResult FSDressUp::ApplyClothing(const std::string& in_clothing, bool in_removeIfApplied) {
    CharacterBody* body = GetBody();
    if (body == nullptr) {
        engine::Log::Error("FSDressUp::ApplyClothing", "the avatar has no clothing layer; '{}' is not worn", in_clothing);
        return FlowActionResult::NOT_EXECUTED;
    }
    // The namespace is needed: inside the class the plain name finds the two-argument member,
    // which hides the free function, and the call would not compile.
    return game::ApplyClothing(*body, in_clothing, in_removeIfApplied, *this);
}

void FSDressUp::SaveCustomer() { SaveBody(); }

// ---- The scene's side of a tap --------------------------------------------------------------

void FSDressUp::OnClothingPutOn(const OutfitData& in_outfit, std::string_view in_subTask) {
    if (m_animService != nullptr) m_animService->HandleEvent(CharacterAnimationService::EventTrigger::SUCCESS);
    if (engine::ParticleSystem* particles = m_changeClothesParticles.Get()) {
        // Moved before Play, so the burst starts at the new garment's place and not at the
        // previous one's.
        particles->GetObject().GetTransform().SetPosition(ParticleEmitterPosition(in_outfit.GetCategory()));
        particles->Play();
    }
    if (m_validationService != nullptr) {
        const engine::Transform* avatar = m_avatar.GetTrans();
        // One point for each putting on, booked under the subtask of the garment's category. The
        // avatar's position goes along with it, or the origin when it has no transform.
        m_validationService->AddScoreToSubTask(1.0f, in_subTask, avatar != nullptr ? avatar->GetPosition() : glm::vec3(0.0f));
    }
}

void FSDressUp::OnWornClothingChanged(const std::vector<std::string>& in_worn) {
    if (UIDressUp* ui = m_dressUpUI.Get()) ui->Select(in_worn);
}

void FSDressUp::SaveBody() {
    // A failed write is only logged: the body is not rolled back, so what is on screen and what is
    // stored differ until a later save succeeds.
    if (!m_avatar.GetChar().Save(k_saveBodyFlag)) {
        engine::Log::Error("FSDressUp::SaveBody", "the customer's clothing could not be written; it stays worn for this visit");
    }
}

void FSDressUp::RevertMenuSelection() {
    if (UIDressUp* ui = m_dressUpUI.Get()) ui->TrySelectPreviousItemForTab();
}

} // namespace game
