/*
 * Fills the make-up scene's menus with buttons and translates between those buttons and make-up
 * item ids. BuildMenus turns each table row into buttons, adds the erasers, then sorts the menus
 * and selects the first tab; later steps rely on objects found by earlier ones. Buttons of the
 * paired menus and the erasers are recorded in m_selectElements, the list that the selection
 * functions walk. A button carries its type, id and lock type in an FAMakeUpApply, which passes
 * them to the make-up state when the flow executes it.
 */
#include "activities/makeup/UIMakeUp.h"

#include "activities/ActivityMenus.h"
#include "activities/makeup/FSMakeUp.h"
#include "activities/makeup/MakeUpDirector.h"
#include "activities/makeup/MakeUpPainting.h"
#include "flow/UIAppear.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UINavigation.h"
#include "framework/data/UISpriteSetter.h"
#include "framework/media/SoundComponent.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"

namespace game {

using Type = MakeUpActivityType;

namespace {

// A missing child, a child without a setter or an empty key leaves the template's own sprite in
// place, so entries without a colour icon need no special case. m_key is a plain field, hence the
// Refresh after writing it.
void ShowSprite(engine::SceneObject& in_button, std::string_view in_child, const std::string& in_key) {
    engine::Transform* child = in_button.GetTransform().Find(in_child);
    UISpriteSetter* setter = child != nullptr ? child->GetObject().GetComponent<UISpriteSetter>() : nullptr;
    if (setter == nullptr || in_key.empty()) return;
    setter->m_key = in_key;
    setter->Refresh();
}

} // namespace

// ---- FAMakeUpApply --------------------------------------------------------------------------

void FAMakeUpApply::DescribeFields(engine::FieldList<FAMakeUpApply>& out_fields) {
    out_fields.Add("m_type", &FAMakeUpApply::m_type).Add("m_id", &FAMakeUpApply::m_id).Add("m_lockedByType", &FAMakeUpApply::m_lockedByType);
}

void FAMakeUpApply::Setup(MakeUpActivityType in_type, std::string in_id, LockBank::LockType in_lockedByType) {
    m_type = in_type;
    m_id = std::move(in_id);
    m_lockedByType = in_lockedByType;
}

// The action can be run by whatever state is current, so the cast decides whether the item can be
// applied at all. The make-up state's own result is passed on unchanged.
FlowActionResult FAMakeUpApply::Execute(FlowState& in_state) {
    auto* makeUp = dynamic_cast<FSMakeUp*>(&in_state);
    if (makeUp == nullptr) {
        engine::Log::Warning("FAMakeUpApply::Execute", "state '{}' is not the make-up state; '{}' is not applied", in_state.GetName(), m_id);
        return FlowActionResult::NOT_EXECUTED;
    }
    return makeUp->ApplyMakeUpItem(m_type, m_id, m_lockedByType);
}

// ---- Building -------------------------------------------------------------------------------

void UIMakeUp::DescribeFields(engine::FieldList<UIMakeUp>& out_fields) { out_fields.Inherit<UIActivity>(); }

// The menus come first so that the buttons and their interaction controllers already exist when
// the base class's step runs.
void UIMakeUp::StartInitializationState() {
    BuildMenus();
    UIActivity::StartInitializationState();
}

// Searches by name at each call instead of caching. The result is null until BuildMenus has found
// the menus object, and also when the named menu does not exist, so callers have to test it.
engine::SceneObject* UIMakeUp::Menu(std::string_view in_name) const {
    engine::SceneObject* menus = m_menus.Get();
    return menus != nullptr ? ActivityMenus::FindDescendant(*menus, in_name) : nullptr;
}

// Only a missing template stops the button from being made. Every component looked up below is
// optional, and a button without a navigation element still works as an object but yields null
// here.
UINavigationElement* UIMakeUp::AddButton(const char* in_template, engine::SceneObject& in_parent, const MakeUpMenuEntry& in_entry) {
    engine::SceneObject* button = GetObject().GetWorld().Instantiate(in_template, &in_parent);
    if (button == nullptr) {
        engine::Log::Error("UIMakeUp::AddButton", "template '{}' is missing; no button for '{}'", in_template, in_entry.m_id);
        return nullptr;
    }
    if (auto* apply = button->GetComponentInChildren<FAMakeUpApply>(true)) apply->Setup(in_entry.m_activity, in_entry.m_id, in_entry.m_lockType);
    if (auto* controller = button->GetComponentInChildren<UIButtonInteractionController>(true)) AddInteractionController(*controller);
    // An entry with no click sound keeps the sound id set in the template.
    if (auto* sound = button->GetComponentInChildren<SoundComponent>(true); sound != nullptr && !in_entry.m_clickSound.empty()) {
        sound->m_soundID = in_entry.m_clickSound;
    }
    ShowSprite(*button, "Icon", in_entry.m_iconKey);
    ShowSprite(*button, "Colour", in_entry.m_colourIconKey);
    // The tint is optional: without one the image keeps the colour it has in the template.
    if (engine::Transform* colour = button->GetTransform().Find("Colour"); colour != nullptr && in_entry.m_tint) {
        if (auto* image = colour->GetObject().GetComponent<engine::Image>()) image->SetColor(*in_entry.m_tint);
    }
    ActivityMenus::ShowItemLock(*button, in_entry.m_id, in_entry.m_lockCategory, in_entry.m_sortType);
    if (auto* tracker = button->GetComponentInChildren<TutorialTrackerMono>(true); tracker != nullptr && !in_entry.m_trackerName.empty()) {
        tracker->RenameTracker(in_entry.m_trackerName);  // the tutorials point at buttons by item
    }
    return button->GetComponentInChildren<UINavigationElement>(true);
}

// in_paired decides two things: whether the buttons are recorded in m_selectElements, and whether
// the menu's selection is cleared afterwards.
void UIMakeUp::AddMenuEntries(std::string_view in_menu, const char* in_template, const std::vector<MakeUpMenuEntry>& in_entries,
                              bool in_paired) {
    engine::SceneObject* menu = Menu(in_menu);
    engine::SceneObject* subMenu = menu != nullptr ? ActivityMenus::FindDescendant(*menu, "SubMenu") : nullptr;
    if (subMenu == nullptr) {
        engine::Log::Warning("UIMakeUp::BuildMenus", "menu '{}' or its 'SubMenu' is missing; it gets no buttons", in_menu);
        return;
    }
    for (const MakeUpMenuEntry& entry : in_entries) {
        UINavigationElement* element = AddButton(in_template, *subMenu, entry);
        // The pairing is stored even when the button has no navigation element; the functions that
        // walk the list skip such entries.
        if (in_paired) m_selectElements.push_back({entry.m_id, element, entry.m_activity});
    }
    if (!in_paired) return;  // the sticker menu keeps its own selection group as it is
    if (auto* manager = subMenu->GetComponent<UINavigationManager>()) {
        // Init waits until the loop has created all of the menu's buttons, and the selection is
        // cleared only after it.
        manager->Init();
        manager->DeselectAll(UISelectionType::AUTO);
    }
}

// The eraser is placed under the menu itself, not under its SubMenu with the items, and so is
// handed to the navigation manager explicitly. m_navigation must be set before this runs, or the
// eraser is not tied to a tab.
void UIMakeUp::AddEraser(const MakeUpMenuEntries::MenuPairing& in_row) {
    engine::SceneObject* menu = Menu(in_row.m_uiElementName);
    if (menu == nullptr) return;
    MakeUpMenuEntry entry;
    entry.m_id = MakeUpPainting::k_eraserId;
    entry.m_activity = in_row.m_activity;
    entry.m_clickSound = "SFX_Tool_Select_ERASE";
    UINavigationElement* element = AddButton(k_eraseButtonPrefabPath, *menu, entry);
    if (element == nullptr) return;
    // Erasers share one id in every menu, so only the activity type tells them apart in this list.
    // An id list containing "Eraser" given to SelectItems therefore matches all of them.
    m_selectElements.push_back({entry.m_id, element, entry.m_activity});
    // A tab has the same name as the menu it opens, so the row's one name finds both.
    engine::SceneObject* tab = m_navigation.Get() != nullptr ? ActivityMenus::FindDescendant(*m_navigation.Get(), in_row.m_uiElementName) : nullptr;
    UINavigationElement* tabElement = tab != nullptr ? tab->GetComponent<UINavigationElement>() : nullptr;
    // The eraser shows while its menu's tab is selected.
    engine::Ref<UIAppear> appear = element->GetObject().GetParent() != nullptr
                                       ? element->GetObject().GetParent()->GetComponentInChildren<UIAppear>(true)
                                       : element->GetObject().GetComponent<UIAppear>();
    if (tabElement != nullptr && appear.Get() != nullptr) {
        // The listener keeps the reference and tests it at each call, since the button may be gone
        // while the tab remains. It is attached before SortMenusAndWatchTabs selects the first
        // tab.
        tabElement->OnSelected.AddListener([appear](UINavigationElement*, bool in_selected, UISelectionType) {
            if (UIAppear* shown = appear.Get()) shown->ShowUI(in_selected);
        });
    }
    if (auto* manager = menu->GetComponentInChildren<UINavigationManager>(true)) {
        manager->AddNavElement(element);
        manager->DeselectAll(UISelectionType::AUTO);
    }
}

// Runs last in BuildMenus, when the items and erasers to be sorted exist, and only with a
// navigation object. The tab manager comes from that object, which is why m_navigation is
// dereferenced below without a test of its own.
void UIMakeUp::SortMenusAndWatchTabs() {
    for (std::string_view name : MakeUpMenuEntries::k_sortableMenus) {
        if (engine::SceneObject* menu = Menu(name)) {
            ActivityMenus::SortMenu(*menu, std::string(MakeUpMenuEntries::k_lockCategoryPrefix) + std::string(name));
        }
    }
    UINavigationManager* tabs = m_activitiesNavManager.Get();
    if (tabs == nullptr) return;
    // The tab handlers are attached before the first tab is selected, so they are in place for
    // that selection.
    ActivityMenus::WatchTabs(*m_navigation.Get());
    tabs->DeselectAll(UISelectionType::AUTO);
    tabs->SelectFirst(UISelectionType::AUTO);
}

void UIMakeUp::BuildMenus() {
    m_selectElements.clear();
    if (GetObject().GetChildCount() == 0) {
        engine::Log::Error("UIMakeUp::BuildMenus", "'{}' has no container; no menus are built", GetObject().GetName());
        return;
    }
    engine::SceneObject& container = GetObject().GetChild(0);
    // The first child is taken as the container whatever its name. If the menus object is missing
    // below it, each item row logs a warning and the building goes on.
    m_UIContainer = &container;
    m_menus = ActivityMenus::FindDescendant(container, "MakeUpMenus");
    m_navigation = ActivityMenus::FindDescendant(container, "MakeUpNavigation");
    for (const auto& row : MakeUpMenuEntries::k_colourMenuPairings) {
        AddMenuEntries(row.m_uiElementName, k_colourButtonPrefabPath, MakeUpMenuEntries::ColourEntries(row), true);
    }
    for (const auto& row : MakeUpMenuEntries::k_makeUpBankMenuPairings) {
        // The bank entries depend on m_character, so it has to be set before the menus are built.
        AddMenuEntries(row.m_uiElementName, k_makeUpButtonPrefabPath, MakeUpMenuEntries::BankEntries(row, m_character), true);
    }
    for (const auto& row : MakeUpMenuEntries::k_stickerMenuPairings) {
        // Sticker buttons are not recorded, so SelectItems and FilterFirstSelectedItemsByActivity
        // do not see them.
        AddMenuEntries(row.m_uiElementName, k_stickerButtonPrefabPath, MakeUpMenuEntries::StickerEntries(row), false);
    }
    if (m_navigation.Get() != nullptr) m_activitiesNavManager = m_navigation.Get()->GetComponent<UINavigationManager>();
    for (const auto& row : MakeUpMenuEntries::k_eraseButtonPairings) AddEraser(row);
    if (m_navigation.Get() != nullptr) SortMenusAndWatchTabs();
}

// ---- Selection ------------------------------------------------------------------------------

std::optional<std::string> UIMakeUp::FilterFirstSelectedItemsByActivity(MakeUpActivityType in_type) const {
    // The list is in creation order and the erasers are added last, so an eraser is reported only
    // when no item of the same type is selected. With an eyeshadow item and the eyeshadow eraser
    // both selected, the item's id is returned.
    for (const SelectedPairing& pairing : m_selectElements) {
        const UINavigationElement* element = pairing.m_navElement.Get();
        if (pairing.m_activityType == in_type && element != nullptr && element->IsSelected()) return pairing.m_makeUpId;
    }
    return std::nullopt;
}

// Buttons missing from the list are deselected only for CONTACTS and STICKERS; other types keep
// their selection. An empty list thus clears a selected contacts button but leaves a selected
// eyeshadow button as it is. Pairings without an element or a manager are skipped.
void UIMakeUp::SelectItems(const std::vector<std::string>& in_activeMakeUp) {
    for (const SelectedPairing& pairing : m_selectElements) {
        UINavigationElement* element = pairing.m_navElement.Get();
        UINavigationManager* manager = element != nullptr ? element->GetManager() : nullptr;
        if (manager == nullptr) continue;
        if (std::find(in_activeMakeUp.begin(), in_activeMakeUp.end(), pairing.m_makeUpId) != in_activeMakeUp.end()) {
            manager->Select(element, UISelectionType::AUTO, false);
        } else if (pairing.m_activityType == Type::CONTACTS || pairing.m_activityType == Type::STICKERS) {
            manager->Deselect(element, UISelectionType::AUTO);
        }
    }
}

// Affects the tab bar only, not the item menus, and does nothing when no tab bar was found.
void UIMakeUp::EnableActivityNavigation(bool in_enabled) {
    if (UINavigationManager* tabs = m_activitiesNavManager.Get()) tabs->EnableManualSelection(in_enabled);
}

bool UIMakeUp::TrySelectPreviousItemForTab() {
    engine::SceneObject* menus = m_menus.Get();
    UINavigationManager* visible = menus != nullptr ? menus->GetComponentInChildren<UINavigationManager>(false) : nullptr;
    // When the manager has no earlier selection to return to, the menu is left with nothing
    // selected.
    if (visible != nullptr && !visible->SelectPrevious(UISelectionType::AUTO)) visible->DeselectAll(UISelectionType::AUTO);
    return false;
}

void InstallMakeUp(engine::World& io_world) {
    io_world.GetComponentRegistry().Register<FAMakeUpApply>("FAMakeUpApply");
    io_world.GetComponentRegistry().Register<UIMakeUp>("UIMakeUp");
    io_world.GetComponentRegistry().Register<MakeUpDirector>("MakeUpDirector");
}

} // namespace game
