/*
 * Carries out what the salon's buttons ask for. The short actions check that their target exists
 * and hand over to the flow state, ParallaxService or ToolService; several have a static Execute
 * that code can call without a component. The hair reset takes longer: Execute opens a dialog, the
 * answer comes back through OnConfirmReset, and OnFrame then walks through HIDE, RESET and SHOW
 * while the curtain covers the rebuild. The reset button's picture follows tool changes through a
 * handler on ToolService, which has to be removed before the button goes.
 */
#include "hair/salon/SalonFlowActions.h"

#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/salon/ParallaxService.h"
#include "hair/salon/UIHairTool.h"
#include "hair/stubble/HairStubbleTexture.h"
#include "hair/tools/ToolService.h"

#include "character/attachments/CharacterAttachments.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/CustomisableTexture.h"
#include "flow/FlowService.h"
#include "flow/FlowTransaction.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UICurtain.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

using Section = FSHairSalon::Section;
using R = FlowActionResult;

// The scene director's service when the director is there and ready.
template <class T> T* ReadyDirectorService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr && director->IsReady() ? director->GetService<T>() : nullptr;
}

// Gives NONE when there is no game service or no game; GetResetSprite then falls back to its
// default picture.
Characters ActiveCustomer() {
    const GameService* games = GlobalDirector::Service<GameService>();
    const Game* game = games != nullptr ? games->GetGame() : nullptr;
    return game != nullptr ? game->GetActiveCustomerType() : Characters::NONE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Sections, scrolling, tools, accessories

void FAHairSalonChangeSection::DescribeFields(engine::FieldList<FAHairSalonChangeSection>& out_fields) {
    out_fields.Add("m_section", &FAHairSalonChangeSection::m_section);
    out_fields.Add("m_relativeChange", &FAHairSalonChangeSection::m_relativeChange);
    out_fields.Add("m_selectionType", &FAHairSalonChangeSection::m_selectionType);
}

// An explicit section wins over the relative change. Otherwise the step is clamped, not wrapped:
// with six sections, NEXT from 5 gives 6 and is held at 5, and PREVIOUS from 0 gives -1 and is
// held at 0.
Section FAHairSalonChangeSection::Resolve(Section in_current, Section in_section, RelativeChange in_change) {
    if (in_section != Section::NONE) return in_section;
    const int step = in_change == RelativeChange::PREVIOUS ? -1 : 1;
    return static_cast<Section>(std::clamp(static_cast<int>(in_current) + step, 0, static_cast<int>(Section::COUNT) - 1));
}

FlowActionResult FAHairSalonChangeSection::Execute(FlowState& in_state, Section in_section, RelativeChange in_change,
                                                   UISelectionType in_selectionType) {
    auto* salon = dynamic_cast<FSHairSalon*>(&in_state);
    // The action only works on the salon state itself; run on another kind of state it changes
    // nothing and says so with NO_ACTION.
    if (salon == nullptr) return R::NO_ACTION;
    salon->SetSection(Resolve(salon->CurrentSection(), in_section, in_change), in_selectionType);
    return R::EXECUTED;
}

void FAHairSalonNavigate::DescribeFields(engine::FieldList<FAHairSalonNavigate>& out_fields) {
    out_fields.Add("tableIndex", &FAHairSalonNavigate::tableIndex);
}

FlowActionResult FAHairSalonNavigate::Execute(FlowState&, int in_tableIndex) {
    ParallaxService* parallax = ReadyDirectorService<ParallaxService>();
    if (parallax == nullptr) return R::NOT_EXECUTED;
    parallax->ScrollTo(in_tableIndex, UISelectionType::MANUAL);
    return R::EXECUTED;
}

void FAHairSalonToolSelect::DescribeFields(engine::FieldList<FAHairSalonToolSelect>&) {}

void FAHairSalonToolSelect::OnCreate() {
    // The search starts at the action's own object and climbs until the first UIHairTool, so the
    // nearest button wins. If none is found the reference stays empty and Execute answers
    // NOT_EXECUTED.
    for (engine::SceneObject* object = &GetObject(); object != nullptr && m_UIHairTool.Get() == nullptr; object = object->GetParent()) {
        m_UIHairTool = object->GetComponent<UIHairTool>();
    }
}

FlowActionResult FAHairSalonToolSelect::Execute(FlowState& in_state, HairTool::Tool in_tool) {
    (void)in_state;
    ToolService* tools = ReadyDirectorService<ToolService>();
    if (tools == nullptr) return R::NOT_EXECUTED;
    // Checked before SetTool, so that asking for an absent tool leaves the player with the one in
    // hand.
    if (tools->GetTool(in_tool) == nullptr) {
        engine::Log::Warning("FAHairSalonToolSelect::Execute", "the tool service has no {} tool; the current tool stays", engine::EnumToName(in_tool));
        return R::NOT_EXECUTED;
    }
    tools->SetTool(in_tool, UISelectionType::MANUAL);
    return R::EXECUTED;
}

FlowActionResult FAHairSalonToolSelect::Execute(FlowState& in_state) {
    const UIHairTool* button = m_UIHairTool.Get();
    return button != nullptr ? Execute(in_state, button->Tool()) : R::NOT_EXECUTED;
}

void FAHairSalonAddAccessory::DescribeFields(engine::FieldList<FAHairSalonAddAccessory>&) {}

FlowActionResult FAHairSalonAddAccessory::Execute(FlowState& in_state, const Accessory::Data* in_data) {
    auto* accessorize = dynamic_cast<FSHairSalonAccessorize*>(&in_state);
    // The data is null when no accessory was ever set on the component; creation itself may also
    // refuse, and both give NOT_EXECUTED.
    if (accessorize == nullptr || in_data == nullptr) return R::NOT_EXECUTED;
    return accessorize->CreateAccessory(*in_data) ? R::EXECUTED : R::NOT_EXECUTED;
}

// ---------------------------------------------------------------------------------------------
// Hair reset

void FAHairReset::DescribeFields(engine::FieldList<FAHairReset>&) {}

// Reports EXECUTED even when the action no longer exists: the dialog has been answered and there
// is nobody left to tell.
FlowActionResult FAHairReset::FAResetHairConfirmCommand::Execute(FlowState&) {
    if (FAHairReset* action = m_flowAction.Get()) action->OnConfirmReset(m_confirm);
    return R::EXECUTED;
}

void FAHairReset::OnFirstFrame() {
    m_curtain = UICurtain::Find();
    m_uiSpriteSetter = GetObject().GetComponentInChildren<UISpriteSetter>(true);
    m_uiButtonAnimation = GetObject().GetComponentInChildren<UIButtonAnimation>(true);
    // Setting the current state again changes no state; it draws the picture and the attract
    // animation for the first time, now that both references are found.
    SetState(m_state);
}

// All later changes of m_state go through here so that the button cannot drift from it. Only
// CONFIRMING shows as selected, so the button drops back to its plain picture as soon as the
// dialog is answered.
void FAHairReset::SetState(ResetState in_state) {
    m_state = in_state;
    const bool selected = in_state == ResetState::CONFIRMING;
    if (UISpriteSetter* setter = m_uiSpriteSetter.Get()) setter->SetSprite(HairResetButton::GetResetSprite(ActiveCustomer(), selected));
    if (UIButtonAnimation* animation = m_uiButtonAnimation.Get()) animation->SetAttract(selected);
}

FlowActionResult FAHairReset::Execute(FlowState& in_state) {
    // One reset at a time: a second press during the dialog or behind the curtain is refused.
    if (m_state != ResetState::NONE) return R::NOT_EXECUTED;
    FlowService* flow = in_state.GetFlowService();
    FlowState* top = flow != nullptr ? flow->GetStateInStack(FlowStateLayer::MAIN) : nullptr;
    if (top == nullptr) return R::NOT_EXECUTED;
    // Held weakly, since the state may leave the stack while the dialog or curtain is up; the Busy
    // and Ready calls are skipped if it has gone. It is stored before CONFIRMING is set, so a
    // failed start leaves the action in NONE.
    m_flowState = top->weak_from_this();
    SetState(ResetState::CONFIRMING);
    auto dialog = std::make_shared<FSYesNoDialog>(k_titleKey, k_bodyKey);
    auto transaction = std::make_shared<FlowTransaction>();
    // Both answers need a command. Without the DENIED one the action would stay in CONFIRMING
    // after a "no" and refuse every later press.
    transaction->AddStateCommand(FlowTransaction::State::APPROVED, std::make_unique<FAResetHairConfirmCommand>(*this, true));
    transaction->AddStateCommand(FlowTransaction::State::DENIED, std::make_unique<FAResetHairConfirmCommand>(*this, false));
    dialog->SetInvocationTransaction(transaction);
    top->AddTransaction(transaction);
    // Pushed last, when the transaction already has its commands and belongs to the state beneath
    // the dialog.
    flow->PushState(dialog);
    return R::EXECUTED;
}

void FAHairReset::OnConfirmReset(bool in_confirm) {
    // Ignores an answer that arrives when no question is open, so a repeated answer cannot start a
    // second reset.
    if (m_state != ResetState::CONFIRMING) return;
    if (!in_confirm) {
        SetState(ResetState::NONE);
        return;
    }
    SetState(ResetState::HIDE);
    // Paired with the Ready call at the end of SHOW; the state stays busy for the whole curtain
    // sequence.
    if (std::shared_ptr<FlowState> state = m_flowState.lock()) state->Busy();
}

// Handles one state per call, so a reset spreads over at least three frames even without a
// curtain. HIDE and SHOW poll the curtain each frame and wait until it reports COMPLETE; a missing
// curtain counts as complete, so the sequence cannot hang on it.
void FAHairReset::OnFrame() {
    UICurtain* curtain = m_curtain.Get();
    switch (m_state) {
        case ResetState::HIDE:
            if (curtain != nullptr && curtain->Present() != FlowStateProgress::COMPLETE) return;
            SetState(ResetState::RESET);
            if (curtain != nullptr) curtain->Activate();
            break;
        case ResetState::RESET: {
            engine::World* world = engine::World::Current();
            HairHead* head = world != nullptr ? world->FindComponent<HairHead>() : nullptr;
            if (head != nullptr) {
                ResetHair(*head);
            } else {
                engine::Log::Warning("FAHairReset::OnFrame", "the scene has no hair head; nothing is reset");
            }
            // Reached whether or not the hair was reset: the curtain must open again and the flow
            // state must become ready in either case.
            SetState(ResetState::SHOW);
            if (curtain != nullptr) curtain->Deactivate();
            break;
        }
        case ResetState::SHOW:
            if (curtain != nullptr && curtain->Dismiss() != FlowStateProgress::COMPLETE) return;
            SetState(ResetState::NONE);
            if (std::shared_ptr<FlowState> state = m_flowState.lock()) state->Ready();
            break;
        case ResetState::NONE:
        case ResetState::CONFIRMING: break;
    }
}

// Both early returns stand before the first change, which is what keeps a refused reset from
// leaving her half done. After them the order matters: attachments let go while the roots still
// exist, then the record and pictures go back to their defaults, and only then does Init build the
// head from them.
bool FAHairReset::ResetHair(HairHead& io_head) {
    const std::shared_ptr<Character> character = io_head.GetCharacter();
    if (character == nullptr) {
        engine::Log::Warning("FAHairReset::ResetHair", "the hair head has no character; nothing is reset");
        return false;
    }
    // Without a default hair record the head would be rebuilt from roots already on their way
    // out: she would be left bald. Her hair stays as it is.
    const std::shared_ptr<Character> brand = Character::LoadBrandDefaultCharacter(character->GetChar());
    if (brand == nullptr || brand->HairData == nullptr) {
        engine::Log::Warning("FAHairReset::ResetHair", "no default hair record for '{}'; her hair stays as it is", character->GetName());
        return false;
    }
    if (CharacterAvatar* avatar = character->GetAvatar()) {
        // Only attachments on the hair are touched; others in the same list keep their state. The
        // update runs once, after the loop has marked them all.
        for (const CharacterAttachments::Entry& entry : avatar->GetAttachments().GetEntries()) {
            if (auto* onHair = dynamic_cast<HairAttachment*>(entry.m_attachment.get())) onHair->SetState(Attachment::AttachmentState::NONE);
        }
        avatar->UpdateAttachments();
    }
    io_head.DeleteRoots();
    // Has to come before Init, which would otherwise build from the hair she is losing.
    character->Reset(Character::k_saveHairFlag);
    const std::shared_ptr<HairTextureSet>& texture = io_head.GetTextureSet();
    if (CustomisableTexture* hair = texture != nullptr ? texture->GetCustomisableTexture() : nullptr) hair->ReloadSourceTexture();
    HairStubbleTexture* stubble = io_head.GetStubbleTexture();
    if (CustomisableTexture* pixels = stubble != nullptr ? stubble->GetTexture() : nullptr) pixels->ReloadSourceTexture();
    io_head.Init(false, false, Character::GetHairTexturePersistenceFileName(*character) + ".png");
    if (stubble != nullptr) {
        // The fixed brown is a fallback for each of the eight slots. A gradient with five colours
        // replaces slots 0 to 4 and leaves 5 to 7 brown; a longer one is cut at eight, and a
        // missing one leaves all eight brown.
        std::array<glm::vec4, 8> colours;
        colours.fill(glm::vec4(0.3f, 0.2f, 0.12f, 1.0f));
        const std::string gradientName = CharacterUtils::CharacterToDefaultColourGradientName(character->GetChar());
        if (const ColourGradient* gradient = ColourGradientBank::GetInstance().GetGradient(gradientName)) {
            const std::span<Colour> found = gradient->Colors();
            for (std::size_t i = 0; i < colours.size() && i < found.size(); ++i) colours[i] = found[i];
        }
        stubble->Initialize(colours, true);
    }
    // The pictures and the record go to disk together: a customer read back later never has
    // default pictures over her old hair record, nor the other way round.
    io_head.SaveTexture();
    if (stubble != nullptr) stubble->Save();
    // Taken after Init, so the record describes the rebuilt head and not the deleted roots.
    character->HairData = std::make_shared<HairHeadData>(io_head.CreateData());
    // A failed write is logged but does not undo anything: the hair on stage is already reset, so
    // the method still returns true.
    if (!character->Save(0)) {
        engine::Log::Error("FAHairReset::ResetHair", "'{}' could not be written; her saved hair is replaced when the salon finishes",
                           character->GetName());
    }
    // The current tool was active on the old hair; switching it off and on makes it start afresh
    // on the rebuilt head. No tool or no service is fine.
    if (ToolService* tools = ReadyDirectorService<ToolService>()) {
        if (HairTool* current = tools->GetCurrentTool()) {
            current->Deactivate();
            current->Activate();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reset button

void HairResetButton::DescribeFields(engine::FieldList<HairResetButton>&) {}

// Builds the key from a prefix, the customer's short name and a suffix: RAVINIA selected gives
// "ui_reset_rav_selected", and unselected "ui_reset_rav_non". A customer without a case, NONE
// included, gets the "seamora" picture.
std::string HairResetButton::GetResetSprite(Characters in_customer, bool in_selected) {
    const char* name = "seamora";
    switch (in_customer) {
        case Characters::SYLPHINE: name = "sylphine"; break;
        case Characters::RAVINIA: name = "rav"; break;
        case Characters::ZENOBE: name = "zenobe"; break;
        case Characters::MORVELLA: name = "morv"; break;
        case Characters::CORALIND: name = "coralind"; break;
        case Characters::LUPETTA: name = "lupetta"; break;
        case Characters::UMBRINE: name = "umbrine"; break;
        default: break;
    }
    return std::string("ui_reset_") + name + (in_selected ? "_selected" : "_non");
}

void HairResetButton::OnFirstFrame() {
    m_hairTool = GetObject().GetComponent<UIHairTool>();
    m_uiSpriteSetter = GetObject().GetComponentInChildren<UISpriteSetter>(true);
    m_uiButtonAnimation = GetObject().GetComponentInChildren<UIButtonAnimation>(true);
    const UIHairTool* tool = m_hairTool.Get();
    // Takes the first picture from the tool button's present state, because no change event has
    // reached this component yet.
    Show(tool != nullptr && tool->IsActive());
}

void HairResetButton::Show(bool in_selected) {
    if (UISpriteSetter* setter = m_uiSpriteSetter.Get()) setter->SetSprite(GetResetSprite(ActiveCustomer(), in_selected));
    if (UIButtonAnimation* animation = m_uiButtonAnimation.Get()) animation->SetAttract(in_selected);
}

void HairResetButton::SetResetImage(HairTool::Tool in_tool, bool in_active, UISelectionType) {
    const UIHairTool* tool = m_hairTool.Get();
    // The handler hears about every tool's change; those for other tools must not alter this
    // button.
    if (tool == nullptr || tool->Tool() != in_tool) return;
    Show(in_active);
}

FlowActionResult HairResetButton::Execute(FlowState&) {
    // Subscribes on the first execution that finds the service ready, and just once, because a
    // second handler would overwrite the id needed to remove the first.
    if (m_toolService == nullptr) {
        m_toolService = ReadyDirectorService<ToolService>();
        if (m_toolService != nullptr) {
            m_handlerId = m_toolService->AddToolUIActiveChangedHandler(
                [this](HairTool::Tool in_tool, bool in_active, UISelectionType in_type) { SetResetImage(in_tool, in_active, in_type); });
        }
    }
    Show(true);
    return R::EXECUTED;
}

void HairResetButton::OnDestroyed() {
    // The handler captures this, so it must not outlive the button. The stored pointer may itself
    // be stale if the director went first; it is therefore compared with the director's present
    // service and used only when they match.
    if (LocalDirector* director = LocalDirector::GetInstance(); m_toolService != nullptr && director != nullptr && director->GetService<ToolService>() == m_toolService) m_toolService->RemoveToolUIActiveChangedHandler(m_handlerId);
    m_toolService = nullptr;
}

} // namespace game
