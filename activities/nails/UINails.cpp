/*
 * Builds the nail view's menus from fixed tables and keeps track of which buttons are selected.
 * Each table row names a menu object, and its builder fills that menu from a palette, the nail
 * bank or a sticker list. Colour, tip, shape and eraser buttons go through AddSelectable, which
 * records them in m_selectElements; the selection methods work from that list. A button's
 * FANailsApply carries its activity, id and lock type to FSNails when executed. Presenting and
 * dismissing the view turn the enlarged nail and its finger on and off through the scene
 * controller.
 */
#include "activities/nails/UINails.h"

#include "activities/ActivityMenus.h"
#include "activities/banks/NailsBank.h"
#include "activities/banks/NailsListBanks.h"
#include "activities/nails/FSNails.h"
#include "activities/nails/FingerView.h"
#include "activities/nails/NailSwatch.h"
#include "activities/nails/NailView.h"
#include "activities/nails/NailsActivityColourPainting.h"
#include "activities/nails/NailsMenuButtons.h"
#include "activities/nails/NailsSceneController.h"
#include "character/texture/ColourGradient.h"
#include "character/texture/ColourGradientBank.h"
#include "flow/UIAppear.h"
#include "flow/UINavigation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

using Type = NailsActivityType;
namespace Buttons = NailsMenuButtons;

// Both rows read the same palette, so a gradient gets a button in each menu, and the activity
// tells the thick one from the thin one.
const std::array<UINails::ColourMenuPairing, 2> UINails::k_colourMenus{{
    {"ColourThick", Type::COLOUR_THICK, "Nails"},
    {"ColourThin", Type::COLOUR_THIN, "Nails"},
}};
// The category is kept as an int and cast back to NailsCategory in AddNailsBankButtons.
const std::array<UINails::NailsBankMenuPairing, 2> UINails::k_nailsBankMenus{{
    {"NailTips", static_cast<int>(NailsCategory::NAIL_TIPS), Type::NAIL_TIPS},
    {"NailShape", static_cast<int>(NailsCategory::NAIL_SHAPE), Type::NAIL_SHAPE},
}};
// Accessories are applied as stickers: the two rows share an activity and differ in the list they
// read.
const std::array<UINails::StickerMenuPairing, 2> UINails::k_stickerMenus{{
    {"Stickers", Type::STICKERS, false},
    {"Accessories", Type::STICKERS, true},
}};
// These names must match colour menus, and also their tabs in NailsNavigation, since AddEraser
// looks up both by the same name.
const std::array<UINails::EraseMenuPairing, 2> UINails::k_eraseMenus{{
    {"ColourThick", Type::COLOUR_THICK},
    {"ColourThin", Type::COLOUR_THIN},
}};
const std::array<std::string_view, 6> UINails::k_sortableMenus{"ColourThick", "ColourThin", "NailTips", "NailShape", "Stickers", "Accessories"};

// ---- FANailsApply

void FANailsApply::DescribeFields(engine::FieldList<FANailsApply>& out_fields) {
    out_fields.Add("m_type", &FANailsApply::m_type).Add("m_id", &FANailsApply::m_id).Add("m_lockedByType", &FANailsApply::m_lockedByType);
}

// Overwrites what the prefab serialised, so a shared button prefab can stand for any item.
void FANailsApply::Setup(NailsActivityType in_type, std::string in_id, LockBank::LockType in_lockedByType) {
    m_type = in_type;
    m_id = std::move(in_id);
    m_lockedByType = in_lockedByType;
}

FlowActionResult FANailsApply::Execute(FlowState& in_state) {
    auto* nails = dynamic_cast<FSNails*>(&in_state);
    if (nails == nullptr) {
        engine::Log::Warning("FANailsApply::Execute", "state '{}' is not the nail view; '{}' is not applied", in_state.GetName(), m_id);
        return FlowActionResult::NOT_EXECUTED;
    }
    return nails->ApplyNailsItem(m_type, m_id, m_lockedByType);
}

// ---- Building

void UINails::DescribeFields(engine::FieldList<UINails>& out_fields) { out_fields.Inherit<UIActivity>(); }

engine::SceneObject* UINails::Menu(std::string_view in_name) const {
    engine::SceneObject* menus = m_menus.Get();
    return menus != nullptr ? ActivityMenus::FindDescendant(*menus, in_name) : nullptr;
}

// Unlike Menu, which returns null silently, this logs a missing menu, and the callers then skip
// the whole row.
engine::SceneObject* UINails::SubMenu(std::string_view in_name) const {
    engine::SceneObject* menu = Menu(in_name);
    engine::SceneObject* subMenu = menu != nullptr ? ActivityMenus::FindDescendant(*menu, "SubMenu") : nullptr;
    if (subMenu == nullptr) engine::Log::Warning("UINails::SubMenu", "menu '{}' or its 'SubMenu' is missing; it gets no buttons", in_name);
    return subMenu;
}

void UINails::ResetManager(engine::SceneObject& in_subMenu) {
    if (auto* manager = in_subMenu.GetComponent<UINavigationManager>()) manager->DeselectAll(UISelectionType::AUTO);
}

// Creates a button, sets up its action and records it for the selection methods. Null means that
// no button was made or that it has no navigation element. The entry is modified: tutorial
// tracking is switched on for it.
UINavigationElement* UINails::AddSelectable(const char* in_template, engine::SceneObject& in_parent, NailsMenuButton& in_entry,
                                            NailsActivityType in_activity) {
    in_entry.m_tracksTutorial = true;
    engine::SceneObject* button = Buttons::AddButton(*this, in_template, in_parent, in_entry);
    if (button == nullptr) return nullptr;
    if (auto* apply = button->GetComponentInChildren<FANailsApply>(true)) apply->Setup(in_activity, in_entry.m_id, in_entry.m_lockType);
    UINavigationElement* element = button->GetComponentInChildren<UINavigationElement>(true);
    // The pairing is stored even when the element is null, which is why the methods that walk this
    // list test the element before using it. The list order is the creation order, and
    // FilterFirstSelectedItemsByActivity depends on it.
    m_selectElements.push_back({in_entry.m_id, element, in_activity});
    // The menus are built while hidden, so each button joins its menu's group here rather than by a
    // search of the (inactive) menu. The erasers join theirs in AddEraser.
    if (auto* manager = in_parent.GetComponent<UINavigationManager>(); manager != nullptr && element != nullptr) manager->AddNavElement(element);
    return element;
}

void UINails::AddColourButtons(const ColourMenuPairing& in_row) {
    engine::SceneObject* subMenu = SubMenu(in_row.m_name);
    if (subMenu == nullptr) return;
    for (const std::string& gradient : ColourGradientBank::GetInstance().GetPalette(std::string(in_row.m_palette))) {
        if (ActivityMenus::IsHiddenByEvent(gradient)) continue;
        // For the ColourThick row this passes "NailsColourThick" as the fourth argument and
        // "UINailsColourButton_ColourThick_" as the tracker prefix. The menu name in the prefix
        // keeps apart the two buttons that the same gradient has.
        NailsMenuButton entry = Buttons::MakeEntry(gradient, in_row.m_name, k_lockCategoryPrefix, "Nails" + std::string(in_row.m_name),
                                                   "UINailsColourButton_" + std::string(in_row.m_name) + "_", "");
        entry.m_clickSound = "SFX_Tool_Select_COLOR_SMALL";
        const ColourGradient* colours = ColourGradientBank::GetInstance().GetGradient(gradient);
        // A gradient missing from the bank yields an empty span, and the button is still made; the
        // id is passed along with the colours.
        entry.m_tint = NailSwatchColour(colours != nullptr ? std::span<const Colour>(colours->Colors()) : std::span<const Colour>{}, gradient);
        if (entry.m_tint) entry.m_tint->a = 1.0f;  // the swatch is opaque whatever the gradient's alpha
        AddSelectable(k_colourButtonPrefabPath, *subMenu, entry, in_row.m_activity);
    }
    ResetManager(*subMenu);
}

void UINails::AddNailsBankButtons(const NailsBankMenuPairing& in_row) {
    engine::SceneObject* subMenu = SubMenu(in_row.m_name);
    if (subMenu == nullptr) return;
    const NailsBank& bank = NailsBank::GetInstance();
    const auto ids = bank.NailsByCategory.find(static_cast<NailsCategory>(in_row.m_category));
    // A category the bank does not list adds no buttons, but the menu's group is still reset
    // below.
    if (ids != bank.NailsByCategory.end()) {
        for (const std::string& id : ids->second) {
            const NailsData* item = bank.Nails.Find(id);
            // The category index may name an id that has no item; it is skipped here because the
            // icon key is read from the item.
            if (item == nullptr || ActivityMenus::IsHiddenByEvent(id)) continue;
            NailsMenuButton entry = Buttons::MakeEntry(id, in_row.m_name, k_lockCategoryPrefix, std::string(in_row.m_name), "UINailsSelectButton_", "");
            entry.m_clickSound = "SFX_Tool_Select_NAILTIP";
            entry.m_iconKey = item->IconKey;
            AddSelectable(k_selectButtonPrefabPath, *subMenu, entry, in_row.m_activity);
        }
    }
    ResetManager(*subMenu);
}

void UINails::AddStickerButtons(const StickerMenuPairing& in_row) {
    engine::SceneObject* subMenu = SubMenu(in_row.m_name);
    if (subMenu == nullptr) return;
    for (const StickerMetaData& sticker : in_row.m_accessories ? NailsAccessoryBank::Read() : NailsStickerBank::Read()) {
        if (ActivityMenus::IsHiddenByEvent(sticker.Id)) continue;
        NailsMenuButton entry = Buttons::MakeEntry(sticker.Id, in_row.m_name, k_lockCategoryPrefix, "Nails" + std::string(in_row.m_name),
                                                   "UINailsStickerButton_", sticker.ThemeKey);
        entry.m_clickSound = "SFX_Tool_Select_STICKERS";
        entry.m_iconKey = sticker.Id;
        // Stickers call AddButton directly rather than AddSelectable, so they are not recorded in
        // m_selectElements. SelectFirstItems therefore leaves them alone, and a query for STICKERS
        // returns null.
        engine::SceneObject* button = Buttons::AddButton(*this, k_stickerButtonPrefabPath, *subMenu, entry);
        FANailsApply* apply = button != nullptr ? button->GetComponentInChildren<FANailsApply>(true) : nullptr;
        if (apply != nullptr) apply->Setup(in_row.m_activity, sticker.Id, entry.m_lockType);
    }
}

// Adds the eraser to the menu object itself, not to its SubMenu, where the colours are.
// AddSelectable looks for a navigation manager on the direct parent, so the eraser is added to the
// colours' group separately at the end.
void UINails::AddEraser(const EraseMenuPairing& in_row) {
    engine::SceneObject* menu = Menu(in_row.m_name);
    if (menu == nullptr) return;
    NailsMenuButton entry;
    entry.m_id = NailsActivityColourPainting::k_eraserId;
    entry.m_trackerName = "UINailsEraseButton_" + std::string(in_row.m_name);
    UINavigationElement* element = AddSelectable(k_eraseButtonPrefabPath, *menu, entry, in_row.m_activity);
    if (element == nullptr) return;
    // The eraser shows while its menu's tab is selected.
    engine::SceneObject* tab = m_navigation.Get() != nullptr ? ActivityMenus::FindDescendant(*m_navigation.Get(), in_row.m_name) : nullptr;
    UINavigationElement* tabElement = tab != nullptr ? tab->GetComponent<UINavigationElement>() : nullptr;
    engine::Ref<UIAppear> appear = element->GetObject().GetComponentInChildren<UIAppear>(true);
    if (tabElement != nullptr && appear.Get() != nullptr) {
        // The listener holds a Ref rather than a raw pointer and tests it on every call, so a tab
        // that outlives the eraser does nothing.
        tabElement->OnSelected.AddListener([appear](UINavigationElement*, bool in_selected, UISelectionType) {
            if (UIAppear* shown = appear.Get()) shown->ShowUI(in_selected);
        });
    }
    // It joins its menu's colour group: choosing it drops the colour, and the reverse.
    if (auto* manager = menu->GetComponentInChildren<UINavigationManager>(true)) {
        manager->AddNavElement(element);
        // Leaves the group without a selection once the eraser is in it; SelectFirstItems makes
        // the starting choice.
        manager->DeselectAll(UISelectionType::AUTO);
    }
}

void UINails::StartInitializationState() {
    // Emptied before the early return below, so a view without a container has no entries left
    // from an earlier build.
    m_selectElements.clear();
    if (GetObject().GetChildCount() == 0) {
        engine::Log::Error("UINails::StartInitializationState", "'{}' has no container; no menus are built", GetObject().GetName());
        UIActivity::StartInitializationState();
        return;
    }
    engine::SceneObject& container = GetObject().GetChild(0);
    m_UIContainer = &container;
    m_sceneController = GetWorld().FindComponent<NailsSceneController>(true);
    m_menus = ActivityMenus::FindDescendant(container, k_menusName);
    m_navigation = ActivityMenus::FindDescendant(container, k_navigationName);
    // Order matters: the colours are built before the erasers, so they come first in
    // m_selectElements and join their group first. Sorting follows once all buttons exist, and
    // m_navigation has to be set before AddEraser looks for its tab.
    for (const ColourMenuPairing& row : k_colourMenus) AddColourButtons(row);
    for (const NailsBankMenuPairing& row : k_nailsBankMenus) AddNailsBankButtons(row);
    for (const StickerMenuPairing& row : k_stickerMenus) AddStickerButtons(row);
    for (const EraseMenuPairing& row : k_eraseMenus) AddEraser(row);
    for (std::string_view name : k_sortableMenus) {
        // For ColourThick the category is "Nails_ColourThick".
        if (engine::SceneObject* menu = Menu(name)) ActivityMenus::SortMenu(*menu, std::string(k_lockCategoryPrefix) + std::string(name));
    }
    if (engine::SceneObject* tabs = m_navigation.Get()) {
        // If the tab bar has no manager this stays null, and both the tab reset on presentation
        // and EnableActivityNavigation do nothing.
        m_nailsNavManager = tabs->GetComponent<UINavigationManager>();
        ActivityMenus::WatchTabs(*tabs);
    }
    UIActivity::StartInitializationState();
}

void UINails::StartPresentingState() {
    UIActivity::StartPresentingState();
    if (NailsSceneController* controller = m_sceneController.Get()) {
        if (FingerView* finger = controller->GetCustomerFingerView()) finger->Enable(true);
        if (NailView* view = controller->GetCustomerNailView()) view->Enable(true);
        controller->SetBackgroundForNails();
    }
    // The view opens on its first tab every time, whichever tab was open when it was dismissed.
    if (UINavigationManager* tabs = m_nailsNavManager.Get()) {
        tabs->DeselectAll(UISelectionType::AUTO);
        tabs->SelectFirst(UISelectionType::AUTO);
    }
}

// Turns off what StartPresentingState turned on. Tabs and item selection are left as they are, and
// the background keeps the nail scale until the hand view sets its own.
void UINails::StartDismissedState() {
    UIActivity::StartDismissedState();
    if (NailsSceneController* controller = m_sceneController.Get()) {
        if (FingerView* finger = controller->GetCustomerFingerView()) finger->Enable(false);
        if (NailView* view = controller->GetCustomerNailView()) view->Enable(false);
    }
}

// ---- Selection

void UINails::SelectFirstItems() {
    // The first pass clears every recorded button through its own manager, tips, shapes and
    // erasers included, so the second pass starts from empty groups.
    for (const SelectedPairing& pairing : m_selectElements) {
        UINavigationElement* element = pairing.m_navElement.Get();
        UINavigationManager* manager = element != nullptr ? element->GetManager() : nullptr;
        if (manager != nullptr) manager->Deselect(element, UISelectionType::AUTO);
    }
    for (const SelectedPairing& pairing : m_selectElements) {
        if (pairing.m_activityType != Type::COLOUR_THICK && pairing.m_activityType != Type::COLOUR_THIN) continue;
        UINavigationElement* element = pairing.m_navElement.Get();
        UINavigationManager* manager = element != nullptr ? element->GetManager() : nullptr;
        // The test for an empty group makes this one selection per menu. With four colours and an
        // eraser, the first of the five entries selects, and the other four find the group already
        // filled.
        if (manager != nullptr && manager->GetSelectedElements().empty()) manager->SelectFirst(UISelectionType::AUTO);
    }
}

// An eraser is recorded under its menu's colour activity, so a query for COLOUR_THICK can return
// the eraser's entry; the caller has to compare m_id to tell it from a colour.
const UINails::SelectedPairing* UINails::FilterFirstSelectedItemsByActivity(NailsActivityType in_type) const {
    for (const SelectedPairing& pairing : m_selectElements) {
        const UINavigationElement* element = pairing.m_navElement.Get();
        if (pairing.m_activityType == in_type && element != nullptr && element->IsSelected()) return &pairing;
    }
    return nullptr;
}

void UINails::EnableActivityNavigation(bool in_enabled) {
    if (UINavigationManager* tabs = m_nailsNavManager.Get()) tabs->EnableManualSelection(in_enabled);
}

bool UINails::TrySelectPreviousItemForTab() {
    engine::SceneObject* menus = m_menus.Get();
    UINavigationManager* visible = menus != nullptr ? menus->GetComponentInChildren<UINavigationManager>(false) : nullptr;
    // When the manager reports no previous selection, the menu is cleared, so the item just chosen
    // does not stay selected.
    if (visible != nullptr && !visible->SelectPrevious(UISelectionType::AUTO)) visible->DeselectAll(UISelectionType::AUTO);
    // The result is false on every path, so it does not tell whether a selection was restored.
    return false;
}

} // namespace game
