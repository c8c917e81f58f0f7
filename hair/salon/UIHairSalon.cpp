/*
 * Drives the salon screen's opening and the section panels through the start and update methods of
 * their flow states. The screen runs a timed pan and then the customer's walk-in. A panel picks a
 * tool that shows no lock while it initialises, waits for the scroll to end, hands that tool to
 * the ToolService and notes the active tool when it is deactivated. The colour and accessorise
 * panels also fill their sub menu with pickers cloned from a template, filtered by the LockBank
 * and then sorted by the Interleaver.
 */
#include "hair/salon/UIHairSalon.h"

#include "hair/salon/ParallaxService.h"
#include "hair/salon/PhotoboothBackground.h"
#include "hair/salon/UIHairTool.h"
#include "hair/tools/AccessoryTool.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/ToolService.h"

#include "character/animation/CharacterAnimationService.h"
#include "character/texture/ColourGradientBank.h"
#include "flow/Interleaver.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"
#include "framework/core/Time.h"
#include "progress/banks/EventRewardMetadata.h"
#include "progress/banks/LockBank.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/locks/UILockedButtonStatusController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {
namespace {

ToolService* ReadyTools() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr && director->IsReady() ? director->GetService<ToolService>() : nullptr;
}

// The child "SubMenu" that holds a panel's pickers; the panel itself when it has none.
engine::SceneObject& SubMenu(engine::SceneObject& in_panel) {
    engine::SceneObject* found = SceneObjectUtils::FindChildByName(in_panel, "SubMenu");
    return found != nullptr ? *found : in_panel;
}

// Walks from the last child to the first, so the indexes still to visit stay valid whether Destroy
// takes a child out at once or later.
void ClearChildren(engine::SceneObject& io_container) {
    for (std::size_t i = io_container.GetTransform().GetChildCount(); i-- > 0;) {
        if (engine::Transform* child = io_container.GetTransform().GetChild(i)) io_container.GetWorld().Destroy(child->GetObject());
    }
}

// A copy of the picker template under the container; null (logged once per panel) when missing.
engine::SceneObject* InstantiateUnder(const char* in_path, engine::SceneObject& io_container, bool& io_reported, const char* in_where) {
    engine::SceneObject* copy = io_container.GetWorld().Instantiate(in_path, &io_container);
    if (copy == nullptr && !io_reported) {
        engine::Log::Warning(in_where, "no picker template '{}'; the section shows no items", in_path);
        io_reported = true;
    }
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Salon screen

void UIHairSalon::DescribeFields(engine::FieldList<UIHairSalon>& out_fields) { out_fields.Inherit<UIActivity>(); }

// Either service may be null: the pan or the intro event is then skipped, but the countdowns still
// run and the screen finishes presenting.
void UIHairSalon::Setup(CharacterAnimationService* in_animations, ParallaxService* in_parallax) {
    m_animService = in_animations;
    m_parallaxService = in_parallax;
}

void UIHairSalon::StartInitializationState() {
    if (engine::SceneObject* container = SceneObjectUtils::FindChildByName(GetObject(), k_containerName)) m_UIContainer = container;
    UIActivity::StartInitializationState();
}

void UIHairSalon::StartPresentingState() {
    m_animStateCountdownTimer = k_panDuration;
    m_animState = AnimState::PANNING;
    // Snaps to position 1 first, so the pan to position 2 has a fixed start. The scroll is given
    // the same 0.6 seconds as the countdown; with two different values the walk-in would begin
    // during the pan or after a wait.
    if (m_parallaxService != nullptr) {
        m_parallaxService->ScrollImmediate(1, UISelectionType::AUTO);
        m_parallaxService->TransitionTime = k_panDuration;
        m_parallaxService->ScrollTo(2, UISelectionType::AUTO);
    }
    UIActivity::StartPresentingState();
}

// Two countdowns on GAME time, 0.6 seconds for the pan and 2 for the walk-in, so PRESENT_COMPLETE
// comes after about 2.6 seconds. The second starts afresh and does not make up for the first one's
// overrun. Once the state is NONE neither branch runs, so the action is not fired again.
void UIHairSalon::UpdatePresentingState() {
    m_animStateCountdownTimer -= Time::GetDeltaTime(TimeChannel::GAME);
    if (m_animStateCountdownTimer > 0.0f) return;
    if (m_animState == AnimState::PANNING) {
        m_animStateCountdownTimer = k_introDuration;
        if (m_animService != nullptr) m_animService->HandleEvent(CharacterAnimationService::EventTrigger::INTRO);
        m_animState = AnimState::CUSTOMER_INTRO;
    } else if (m_animState == AnimState::CUSTOMER_INTRO) {
        m_animState = AnimState::NONE;
        Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
    }
}

// ---------------------------------------------------------------------------------------------
// Section panels

void UIHairSalonSubScene::DescribeFields(engine::FieldList<UIHairSalonSubScene>& out_fields) {
    out_fields.Inherit<UIBase>();
    out_fields.Add("DefaultHairTool", &UIHairSalonSubScene::DefaultHairTool);
}

#define MAKEOVER_SALON_PANEL_FIELDS(Class) \
    void Class::DescribeFields(engine::FieldList<Class>& out_fields) { out_fields.Inherit<UIHairSalonSubScene>(); }
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonCut)
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonDesign)
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonStyle)
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonWash)
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonColor)
MAKEOVER_SALON_PANEL_FIELDS(UIHairSalonAccessorize)
#undef MAKEOVER_SALON_PANEL_FIELDS

void UIHairSalonSubScene::StartInitializationState() {
    m_UIContainer = &GetObject();
    m_hairTools.clear();
    for (UIHairTool* tool : GetObject().GetComponentsInChildren<UIHairTool>(false)) m_hairTools.emplace_back(tool);
    m_defaultTool.Reset();
    // The authored default wins when it shows no lock, otherwise the first free button in the
    // collected order. With A authored but locked and B and C free, the result is B. When all are
    // locked the default stays null and StartPresentedState selects nothing.
    UIHairTool* authored = DefaultHairTool.Get();
    // RefreshLock must come before ShowsLock, which reads the button's status badge: this can run
    // before the button's first frame, when the badge has not been given its lock yet.
    if (authored != nullptr) authored->RefreshLock();
    if (authored != nullptr && !authored->ShowsLock()) {
        m_defaultTool = authored;
    } else {
        for (const engine::Ref<UIHairTool>& ref : m_hairTools) {
            UIHairTool* tool = ref.Get();
            if (tool == nullptr) continue;
            tool->RefreshLock();
            if (!tool->ShowsLock()) {
                m_defaultTool = tool;
                break;
            }
        }
    }
    DoCategorySetup();
}

void UIHairSalonSubScene::UpdateInitializationState() {
    if (engine::SceneObject* container = m_UIContainer.Get()) container->SetActive(true);
    Fire(FlowStateFSM::Action::INITIALIZATION_COMPLETE);
}

// Holds the panel back until the director is ready and the table has stopped scrolling. A scene
// without a ParallaxService counts as not scrolling.
void UIHairSalonSubScene::UpdatePresentingState() {
    LocalDirector* director = LocalDirector::GetInstance();
    const ParallaxService* parallax = director != nullptr ? director->GetService<ParallaxService>() : nullptr;
    if (director == nullptr || !director->IsReady() || (parallax != nullptr && parallax->IsScrolling())) return;
    Fire(FlowStateFSM::Action::PRESENT_COMPLETE);
}

void UIHairSalonSubScene::StartPresentedState() {
    UIBase::StartPresentedState();
    UIHairTool* tool = m_defaultTool.Get();
    ToolService* tools = ReadyTools();
    if (tool != nullptr && tools != nullptr) tools->SetTool(tool->Tool(), UISelectionType::AUTO);
}

// Remembers the first active button for the next opening. With none active the previous default is
// kept; another run of StartInitializationState replaces either choice.
void UIHairSalonSubScene::StartDeactivatedState() {
    if (IsInteractionEnabled()) InteractionOff();
    for (const engine::Ref<UIHairTool>& ref : m_hairTools) {
        if (UIHairTool* tool = ref.Get(); tool != nullptr && tool->IsActive()) {
            m_defaultTool = tool;
            break;
        }
    }
}

void UIHairSalonSubScene::UpdateDismissingState() { Fire(FlowStateFSM::Action::DISMISS_COMPLETE); }

// ---------------------------------------------------------------------------------------------
// Colour panel

void UIHairSalonColor::DoCategorySetup() {
    // The chosen bottle shows its mark while a colour brush is in hand.
    engine::World& world = GetWorld();
    HairColourSelection& selection = world.GetContext().Get<HairColourSelection>();
    // The hooks capture the world and not the panel, so they act on whichever picker is current
    // when they are called and do not depend on the panel still being there.
    selection.m_showSelection = [&world] { ColorPicker::Activate(world); };
    selection.m_hideSelection = [&world] { ColorPicker::DisableSelection(world); };
    engine::SceneObject& container = SubMenu(GetObject());
    // The old bottles and both lists go together; a second setup would otherwise double the
    // bottles and break the pairing of m_pickerLocks with m_colorPickers.
    ClearChildren(container);
    m_colorPickers.clear();
    m_pickerLocks.clear();
    bool reported = false;
    // Turns false at the first missing template and stays so, which makes both loops skip the rest
    // of their items.
    bool built = true;
    for (const std::string& name : ColourGradientBank::GetInstance().GetPalette(k_palette)) {
        // A palette entry "Red" has the gradient "Red" and the lock "HairColour_Red"; a reward
        // below takes its gradient from TypeVarient and its lock from Name, without the prefix.
        if (built) built = AddPicker(container, name, k_hairColourLockPrefix + name, reported);
    }
    for (const EventRewardMetadata::EventRewardInfo& reward : EventRewardMetadata::GetInstance().GetRewards()) {
        if (built && reward.Type == EventRewardMetadata::EventRewardType::COLORBOTTLE) {
            built = AddPicker(container, reward.TypeVarient, reward.Name, reported);
        }
    }
    // Reorders the container's children only; m_colorPickers and m_pickerLocks keep the order of
    // building, so their shared indexes still match.
    Interleaver::SortElementsInContainer(container.GetTransform(), k_salonIconSortPattern, "UIHairSalonColor");
    DoCategoryRefresh();
}

// Returns true for a bottle it leaves out as well, since false tells the caller to stop building.
bool UIHairSalonColor::AddPicker(engine::SceneObject& io_container, const std::string& in_gradient, const std::string& in_lockName,
                                 bool& io_reported) {
    LockBank& locks = LockBank::GetInstance();
    const LockBank::LockType type = locks.GetLockType(in_lockName);
    // A locked item of another type, such as REWARDVIDEO, still gets a bottle, and
    // DoCategoryRefresh puts its lock on show.
    if (locks.IsLocked(in_lockName) && type == LockBank::LockType::GENERIC) return true;
    engine::SceneObject* copy = InstantiateUnder(k_pickerTemplate, io_container, io_reported, "UIHairSalonColor::DoCategorySetup");
    if (copy == nullptr) return false;
    copy->SetName(in_gradient);
    // Also offers a known gradient to the ColorTool and, for the default colour, makes this picker
    // the current one, so building the panel sets the starting brush colour.
    if (ColorPicker* picker = copy->GetComponentInChildren<ColorPicker>(true)) picker->SetGradient(in_gradient);
    if (InterleaverSortType* sort = copy->GetComponent<InterleaverSortType>()) {
        sort->Type = static_cast<int>(type);
        sort->Identifier = in_lockName;
    }
    if (type == LockBank::LockType::REWARDVIDEO) locks.SetTempCategory(in_lockName, "HairSalonColor");
    copy->SetActive(true);
    m_colorPickers.emplace_back(copy);
    m_pickerLocks.push_back(in_lockName);
    return true;
}

void UIHairSalonColor::DoCategoryRefresh() {
    for (std::size_t i = 0; i < m_colorPickers.size(); ++i) {
        engine::SceneObject* object = m_colorPickers[i].Get();
        if (object == nullptr || object->GetComponentInChildren<ColorPicker>(true) == nullptr) continue;
        const std::string& lockName = m_pickerLocks[i];
        if (UIButtonStatus* status = object->GetComponentInChildren<UIButtonStatus>(true)) status->RefreshLockStatus(lockName);
        if (FALockedButtonController* locked = object->GetComponentInChildren<FALockedButtonController>(true)) {
            locked->m_lockName = lockName;
            locked->m_itemCategory = "HairColours";
        }
        if (UILockedButtonStatusController* badge = object->GetComponentInChildren<UILockedButtonStatusController>(true)) {
            badge->SetLockName(lockName, "HairColours");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Accessorise panel

void UIHairSalonAccessorize::DoCategorySetup() {
    engine::SceneObject& container = SubMenu(GetObject());
    const std::vector<Accessory::Data> bank = AccessoryTool::ReadBank();
    // Only a real sub menu has a tray around it. When SubMenu fell back to the panel itself, the
    // parent lies outside this panel and must stay on.
    if (bank.empty()) {
        // An empty tray of accessories is not shown.
        if (engine::SceneObject* tray = container.GetParent(); tray != nullptr && &container != &GetObject()) tray->SetActive(false);
        return;
    }
    bool reported = false;
    LockBank& locks = LockBank::GetInstance();
    for (const Accessory::Data& data : bank) {
        if (locks.IsLocked(data.sprite) && locks.GetLockType(data.sprite) == LockBank::LockType::GENERIC) continue;
        engine::SceneObject* copy = InstantiateUnder(k_pickerTemplate, container, reported, "UIHairSalonAccessorize::DoCategorySetup");
        // Without the template no further item could be built either; the pickers made so far are
        // still sorted.
        if (copy == nullptr) break;
        if (UIHairSalonAccessoryPicker* picker = copy->GetComponent<UIHairSalonAccessoryPicker>()) picker->SetAccessory(data);
        copy->SetActive(true);
    }
    Interleaver::SortElementsInContainer(container.GetTransform(), k_salonIconSortPattern, "UIHairSalonAccessorize");
}

// The base selects the default tool first. The backdrop and the pose mode set here stay on until
// UpdateDismissingState undoes both.
void UIHairSalonAccessorize::StartPresentedState() {
    UIHairSalonSubScene::StartPresentedState();
    if (PhotoboothBackground* backdrop = PhotoboothBackground::Find()) backdrop->Show();
    LocalDirector* director = LocalDirector::GetInstance();
    if (CharacterAnimationService* animations = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr) {
        animations->SetPoseMode(true);
    }
}

// The base fires the completion on the first update, as there is no closing animation to wait for;
// the backdrop and the pose mode are undone in the same call.
void UIHairSalonAccessorize::UpdateDismissingState() {
    UIHairSalonSubScene::UpdateDismissingState();
    if (PhotoboothBackground* backdrop = PhotoboothBackground::Find()) backdrop->Hide();
    LocalDirector* director = LocalDirector::GetInstance();
    if (CharacterAnimationService* animations = director != nullptr ? director->GetService<CharacterAnimationService>() : nullptr) {
        animations->SetPoseMode(false);
    }
}

} // namespace game
