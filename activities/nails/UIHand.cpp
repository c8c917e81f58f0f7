/*
 * Builds the hand view's ring buttons, shows or hides the customer's hand as the view is presented
 * or dismissed, and registers the nails scene's component types. Initialisation gives each ring
 * button's FAHandApply its ring id. When that action is executed it casts the flow state it
 * receives to FSHand and passes the id on, so the UI itself keeps no record of the chosen ring.
 * The scene controller found at initialisation is what showing and hiding work through; without
 * it, or without a hand, they do nothing.
 */
#include "activities/nails/UIHand.h"

#include "activities/ActivityMenus.h"
#include "activities/banks/NailsListBanks.h"
#include "activities/nails/FSHand.h"
#include "activities/nails/FingerView.h"
#include "activities/nails/NailView.h"
#include "activities/nails/NailsDirector.h"
#include "activities/nails/NailsMenuButtons.h"
#include "activities/nails/NailsSceneController.h"
#include "activities/nails/UINailSalon.h"
#include "activities/nails/UINails.h"
#include "character/hand/CharacterHand.h"
#include "character/hand/CharacterHandAvatar.h"
#include "flow/UINavigation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Fields.h"

namespace game {

namespace Buttons = NailsMenuButtons;

// The name finds the menu below HandMenus, goes into its buttons' entries and forms the sort
// category, so renaming a row means renaming the scene object too. A further menu needs a row here
// and, to be sorted, its name in k_sortableMenus.
const std::array<UIHand::RingMenuPairing, 1> UIHand::k_ringMenus{{{"Rings", HandActivityType::RINGS}}};
const std::array<std::string_view, 1> UIHand::k_sortableMenus{"Rings"};

// ---- Flow actions

void FAHandApply::DescribeFields(engine::FieldList<FAHandApply>& out_fields) {
    out_fields.Add("m_type", &FAHandApply::m_type).Add("m_id", &FAHandApply::m_id);
}

void FAHandApply::Setup(HandActivityType in_type, std::string in_id) {
    m_type = in_type;
    m_id = std::move(in_id);
}

// The cast doubles as the check that the action runs in the hand view; the result of ApplyHandItem
// is returned unchanged.
FlowActionResult FAHandApply::Execute(FlowState& in_state) {
    auto* hand = dynamic_cast<FSHand*>(&in_state);
    if (hand == nullptr) {
        engine::Log::Warning("FAHandApply::Execute", "state '{}' is not the hand view; '{}' is not applied", in_state.GetName(), m_id);
        return FlowActionResult::NOT_EXECUTED;
    }
    return hand->ApplyHandItem(m_type, m_id);
}

void FAHandSelectNail::DescribeFields(engine::FieldList<FAHandSelectNail>& out_fields) { out_fields.Add("m_nail", &FAHandSelectNail::m_nail); }

FlowActionResult FAHandSelectNail::Execute(FlowState& in_state) {
    auto* hand = dynamic_cast<FSHand*>(&in_state);
    if (hand == nullptr) {
        engine::Log::Warning("FAHandSelectNail::Execute", "state '{}' is not the hand view; no nail is opened", in_state.GetName());
        return FlowActionResult::NOT_EXECUTED;
    }
    return hand->EditNail(m_nail);
}

// ---- UIHand

void UIHand::DescribeFields(engine::FieldList<UIHand>& out_fields) { out_fields.Inherit<UIActivity>(); }

void UIHand::StartInitializationState() {
    // Without a child there is nothing to hold the menus. The base step still runs, but the
    // controller is not looked up, so ShowHand returns early.
    if (GetObject().GetChildCount() == 0) {
        engine::Log::Error("UIHand::StartInitializationState", "'{}' has no container; no menus are built", GetObject().GetName());
        UIActivity::StartInitializationState();
        return;
    }
    engine::SceneObject& container = GetObject().GetChild(0);
    m_UIContainer = &container;
    m_sceneController = GetWorld().FindComponent<NailsSceneController>(true);
    engine::SceneObject* menus = ActivityMenus::FindDescendant(container, k_menusName);
    for (const RingMenuPairing& row : k_ringMenus) {
        engine::SceneObject* menu = menus != nullptr ? ActivityMenus::FindDescendant(*menus, row.m_name) : nullptr;
        engine::SceneObject* subMenu = menu != nullptr ? ActivityMenus::FindDescendant(*menu, "SubMenu") : nullptr;
        if (subMenu == nullptr) {
            engine::Log::Warning("UIHand::StartInitializationState", "menu '{}' or its 'SubMenu' is missing; it gets no buttons", row.m_name);
            continue;
        }
        for (const std::string& ring : HandRingBank::Read()) {
            if (ActivityMenus::IsHiddenByEvent(ring)) continue;
            NailsMenuButton entry = Buttons::MakeEntry(ring, row.m_name, k_lockCategoryPrefix, std::string(row.m_name), k_buttonTrackerPrefix, "");
            entry.m_iconKey = ring;
            engine::SceneObject* button = Buttons::AddButton(*this, k_ringButtonPrefabPath, *subMenu, entry);
            // Setup replaces the type and id serialised in the prefab, which lets one prefab serve
            // all rings.
            if (auto* apply = button != nullptr ? button->GetComponentInChildren<FAHandApply>(true) : nullptr) apply->Setup(row.m_activity, ring);
        }
    }
    for (std::string_view name : k_sortableMenus) {
        engine::SceneObject* menu = menus != nullptr ? ActivityMenus::FindDescendant(*menus, name) : nullptr;
        // For "Rings" the category is "Hand_Rings". Sorting comes after the loop above because it
        // needs the buttons in place.
        if (menu != nullptr) ActivityMenus::SortMenu(*menu, std::string(k_lockCategoryPrefix) + std::string(name));
    }
    if (engine::SceneObject* tabs = ActivityMenus::FindDescendant(container, k_navigationName)) {
        ActivityMenus::WatchTabs(*tabs);
        if (auto* manager = tabs->GetComponent<UINavigationManager>()) {
            // Clearing before selecting leaves the first tab as the starting one. This is done at
            // initialisation, whereas UINails does it at every presentation.
            manager->DeselectAll(UISelectionType::AUTO);
            manager->SelectFirst(UISelectionType::AUTO);
        }
    }
    UIActivity::StartInitializationState();
}

// The avatar is asked from the controller on each call because SetCustomer can replace it.
// Enabling and pulsing change together, so a hidden hand has its target animation off. The
// background is set on showing alone; the nail view sets its own scale when it is presented.
void UIHand::ShowHand(bool in_show) {
    NailsSceneController* controller = m_sceneController.Get();
    CharacterHandAvatar* hand = controller != nullptr ? controller->GetCustomerHandAvatar() : nullptr;
    if (hand == nullptr) return;
    hand->Enable(in_show);
    hand->GetHand().SetNailTouchAreaVisibilityAnimationType(in_show ? CharacterHand::NailTouchAreaAnimation::PULSE
                                                                    : CharacterHand::NailTouchAreaAnimation::OFF);
    if (in_show) controller->SetBackgroundForHand();
}

void UIHand::StartPresentingState() {
    UIActivity::StartPresentingState();
    ShowHand(true);
}

void UIHand::StartDismissedState() {
    UIActivity::StartDismissedState();
    ShowHand(false);
}

void InstallNails(engine::World& io_world) {
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    registry.Register<NailsDirector>("NailsDirector");
    registry.Register<NailsSceneController>("NailsSceneController");
    registry.Register<NailTouchArea>("NailTouchArea");
    registry.Register<NailView>("NailView");
    registry.Register<FingerView>("FingerView");
    registry.Register<UINails>("UINails");
    registry.Register<UIHand>("UIHand");
    registry.Register<UINailSalon>("UINailSalon");
    registry.Register<FANailsApply>("FANailsApply");
    registry.Register<FAHandApply>("FAHandApply");
    registry.Register<FAHandSelectNail>("FAHandSelectNail");
}

} // namespace game
