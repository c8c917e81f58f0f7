/*
 * Runs the salon screen as one global state plus one state per section on the main layer. A
 * request enters through SetSection and is stored; ApplyRequestedSection swaps or pushes the
 * section state as soon as the flow allows, with UniversalUpdate retrying until then. The section
 * states report back through SetSalonReady, which makes the salon state ready or busy, and
 * UpdateBusyState polls the current section as well. Saving and the validate message belong to the
 * salon state, while a section passes the finish message on to the activity.
 */
#include "hair/salon/FSHairSalon.h"

#include "hair/salon/UIHairSalon.h"
#include "hair/tools/AccessoryTool.h"
#include "hair/tools/ToolService.h"

#include "character/model/Character.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/states/FSDialogs.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioUtils.h"
#include "progress/GameService.h"
#include "progress/activity/ActivityDirector.h"
#include "progress/activity/ActivityMusic.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/game/Game.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

using Section = FSHairSalon::Section;

// The enum value doubles as the slot in m_sectionStates. NONE gives -1, so callers need a section
// that GetSectionState has already accepted.
int Index(Section in_section) { return static_cast<int>(in_section); }

// Returning the base type gives every instance the same signature, so one PanelFinder pointer type
// can hold the finder of each section.
template <class Panel> UIHairSalonSubScene* FindPanel(engine::World& in_world) { return in_world.FindComponent<Panel>(true); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The salon state

FSHairSalon::FSHairSalon(CharacterAnimationService* in_animations, ParallaxService* in_parallax)
    : FSActivity(k_name, UIAcquisitionMethod::IN_SCENE), m_animations(in_animations), m_parallax(in_parallax) {
    // Every value from 0 to 5 gets its state here, so GetSectionState returns non-null for each
    // real section. A new section needs a line here as well as a larger COUNT.
    m_sectionStates[Index(Section::ACCESSORIZE)] = std::make_shared<FSHairSalonAccessorize>();
    m_sectionStates[Index(Section::STYLE)] = std::make_shared<FSHairSalonStyle>();
    m_sectionStates[Index(Section::CUT)] = std::make_shared<FSHairSalonCut>();
    m_sectionStates[Index(Section::DESIGN)] = std::make_shared<FSHairSalonDesign>();
    m_sectionStates[Index(Section::COLOR)] = std::make_shared<FSHairSalonColor>();
    m_sectionStates[Index(Section::WASH)] = std::make_shared<FSHairSalonWash>();
}

FSHairSalon::~FSHairSalon() = default;

FSHairSalon* FSHairSalon::Find() {
    if (!FlowStateSet::HasStaticState(FlowStateType::HAIR_SALON)) return nullptr;
    return dynamic_cast<FSHairSalon*>(FlowStateSet::GetStaticState(FlowStateType::HAIR_SALON).get());
}

bool FSHairSalon::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIHairSalon* ui = world != nullptr ? world->FindComponent<UIHairSalon>(true) : nullptr;
    if (ui == nullptr) {
        engine::Log::Warning("FSHairSalon::AcquireUIFromScene", "the scene has no '{}'; the salon runs without its screen", UIHairSalon::k_name);
        return false;
    }
    ui->Initialize(this);
    ui->Setup(m_animations, m_parallax);
    SetUI(ui);
    m_activityUI = ui;
    m_hairSalonUI = ui;
    return true;
}

FSHairSalonToolBase* FSHairSalon::GetSectionState(Section in_section) const {
    // NONE (-1) and COUNT (6) lie just outside the six slots, so they must be turned away before
    // indexing.
    if (in_section == Section::NONE || in_section == Section::COUNT) return nullptr;
    return m_sectionStates[Index(in_section)].get();
}

void FSHairSalon::StartPresentingState() {
    PlayActivityMusic(AudioUtils::k_salonMusicId);
    FSActivity::StartPresentingState();
}

void FSHairSalon::StartActiveState() {
    // Only an activation without a section picks one: afterwards m_currentSection is set and a
    // return to this state keeps it. If the flow cannot take the push yet, the request waits for
    // UniversalUpdate.
    if (m_currentSection == Section::NONE) SetSection(k_initialSection, UISelectionType::AUTO);
    FSActivity::StartActiveState();
}

void FSHairSalon::UpdateBusyState() {
    FSActivity::UpdateBusyState();
    const FSHairSalonToolBase* current = GetSectionState(m_currentSection);
    if (current == nullptr || current->GetCurrentState() == FlowStateFSM::State::ACTIVE) Ready();
}

void FSHairSalon::SetSection(Section in_section, UISelectionType in_selectionType) {
    // An invalid section is dropped before it can overwrite a request that is still waiting.
    if (GetSectionState(in_section) == nullptr) return;
    m_requestedSection = in_section;
    m_requestedSelectionType = in_selectionType;
    ApplyRequestedSection();
}

void FSHairSalon::UniversalUpdate() {
    // Both fields start as NONE and are equal after a change, so this retries only while a request
    // is pending.
    if (m_requestedSection != m_currentSection) ApplyRequestedSection();
}

void FSHairSalon::ApplyRequestedSection() {
    const Section section = m_requestedSection;
    if (section == m_currentSection) return;
    FlowService* flow = GetFlowService();
    FSHairSalonToolBase* next = GetSectionState(section);
    if (flow == nullptr || next == nullptr) return;
    // A section on top is replaced, so sections do not pile up; with any other state on top the
    // section is pushed above it. The two moves have separate readiness tests.
    const bool sectionOnTop = dynamic_cast<FSHairSalonToolBase*>(flow->GetActiveStackState()) != nullptr;
    // Returning here leaves m_currentSection unequal to m_requestedSection, which is what makes
    // UniversalUpdate try again. The event below comes after this test, so a waiting request is
    // not logged on each try.
    if (sectionOnTop ? !flow->IsReadyForStateChange() : !flow->IsReadyForStatePush(next)) return;
    if (const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find(); hooks != nullptr && hooks->m_logEventPair) {
        hooks->m_logEventPair(k_sectionOpenEvent, m_requestedSelectionType == UISelectionType::MANUAL ? "Manually" : "Automatically",
                              std::string(k_sceneName) + "_" + std::string(engine::EnumToName(section)));
    }
    // This copy shares ownership with m_sectionStates, so the same state object survives leaving
    // the section and is used again on the next visit.
    std::shared_ptr<FlowState> state = m_sectionStates[Index(section)];
    if (sectionOnTop) {
        flow->ChangeState(std::move(state));
    } else {
        flow->PushState(std::move(state));
    }
    LocalDirector* director = LocalDirector::GetInstance();
    if (ToolService* tools = director != nullptr && director->IsReady() ? director->GetService<ToolService>() : nullptr) {
        tools->SetTool(HairTool::Tool::NONE, m_requestedSelectionType);
    }
    Busy();
    // Set only once the state has been handed to the flow; from here UpdateBusyState waits for
    // this section to become active.
    m_currentSection = section;
}

// Walks from the game service to the active customer's character, with null at any step ending in
// the same warning. The result says only whether there was a customer: failed writes are logged
// and still answer true, and the game is saved even when the character was not written.
bool FSHairSalon::SaveActiveCustomer() {
    GameService* games = GlobalDirector::Service<GameService>();
    Game* game = games != nullptr ? games->GetGame() : nullptr;
    Game::Customer* customer = game != nullptr ? game->GetActiveCustomer() : nullptr;
    std::shared_ptr<Character> character = customer != nullptr ? std::dynamic_pointer_cast<Character>(customer->GetCharacter()) : nullptr;
    if (character == nullptr) {
        engine::Log::Warning("FSHairSalon::SaveCustomer", "no active customer; nothing is saved");
        return false;
    }
    if (!character->Save(Character::k_saveHairFlag | Character::k_saveAttachmentsFlag)) {
        engine::Log::Error("FSHairSalon::SaveCustomer", "'{}' could not be written; her last saved look stays on disk", character->GetName());
    }
    if (!games->SaveGame()) engine::Log::Error("FSHairSalon::SaveCustomer", "the game could not be saved");
    return true;
}

void FSHairSalon::SaveCustomer() { SaveActiveCustomer(); }

FlowActionResult FSHairSalon::HandleGenericMessage(const std::string& in_message) {
    if (in_message != k_validateCommand) return FSActivity::HandleGenericMessage(in_message);
    return FinishAndGoToNextActivity() ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

// ---------------------------------------------------------------------------------------------
// The section states

FSHairSalonToolBase::FSHairSalonToolBase(const char* in_name, Section in_section, PanelFinder in_findPanel)
    : FlowState(in_name, UIAcquisitionMethod::IN_SCENE), m_section(in_section), m_findPanel(in_findPanel) {}

bool FSHairSalonToolBase::AcquireUIFromScene() {
    engine::World* world = engine::World::Current();
    UIHairSalonSubScene* panel = world != nullptr ? m_findPanel(*world) : nullptr;
    if (panel == nullptr) {
        engine::Log::Warning("FSHairSalonToolBase::AcquireUIFromScene", "the scene has no panel for '{}'; the section shows no tools", GetName());
        return false;
    }
    panel->Initialize(this);
    SetUI(panel);
    m_panel = panel;
    return true;
}

UIHairSalonSubScene* FSHairSalonToolBase::GetPanel() const { return m_panel.Get(); }

FlowActionResult FSHairSalonToolBase::HandleGenericMessage(const std::string& in_message) {
    if (in_message != FSActivity::k_finishCommand) return FlowActionResult::NO_ACTION;
    auto* director = dynamic_cast<ActivityDirector*>(LocalDirector::GetInstance());
    FSActivity* activity = director != nullptr ? director->GetActivityFlowState() : nullptr;
    if (activity != nullptr) activity->HandleGenericMessage(in_message);
    return FlowActionResult::EXECUTED;
}

FlowActionResult FSHairSalonToolBase::HandleBackCommand() {
    FlowService* flow = GetFlowService();
    if (flow == nullptr) return FlowActionResult::NOT_EXECUTED;
    return BackCommandUtils::BackCommandReturnToLobbyStyle(*flow, *this);
}

void FSHairSalonToolBase::SetSalonReady(bool in_ready) {
    FSHairSalon* salon = FSHairSalon::Find();
    if (salon == nullptr) return;
    if (in_ready) {
        salon->Ready();
    } else {
        salon->Busy();
    }
}

// Each of these four hooks runs the base step first and then passes the new readiness on: active
// and foreground make the salon ready, background and busy make it busy.
void FSHairSalonToolBase::StartActiveState() {
    FlowState::StartActiveState();
    SetSalonReady(true);
}

void FSHairSalonToolBase::StartForegroundingState() {
    FlowState::StartForegroundingState();
    SetSalonReady(true);
}

void FSHairSalonToolBase::StartBackgroundingState() {
    FlowState::StartBackgroundingState();
    SetSalonReady(false);
}

void FSHairSalonToolBase::StartBusyState() {
    FlowState::StartBusyState();
    SetSalonReady(false);
}

// Stamps out a constructor that ties together a section's name, value and panel finder. The
// unqualified k_name is the one of the class being built, so each class must declare its own.
#define MAKEOVER_SALON_SECTION_CONSTRUCTOR(Class, SectionValue, Panel) \
    Class::Class() : FSHairSalonToolBase(k_name, Section::SectionValue, &FindPanel<Panel>) {}

MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonStyle, STYLE, UIHairSalonStyle)
MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonCut, CUT, UIHairSalonCut)
MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonDesign, DESIGN, UIHairSalonDesign)
MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonColor, COLOR, UIHairSalonColor)
MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonWash, WASH, UIHairSalonWash)
MAKEOVER_SALON_SECTION_CONSTRUCTOR(FSHairSalonAccessorize, ACCESSORIZE, UIHairSalonAccessorize)
#undef MAKEOVER_SALON_SECTION_CONSTRUCTOR

bool FSHairSalonAccessorize::CreateAccessory(const Accessory::Data& in_record) { return AccessoryTool::CreateAccessory(in_record) != nullptr; }

} // namespace game
