/*
 * Fills the six clothing menus from the outfit bank and keeps their marks equal to what the
 * customer wears. Building goes row by row through the pairing table: each row's outfits become
 * entries, each entry a button, and each button is remembered with its garment id. Sorting and tab
 * selection follow once the buttons exist. Afterwards that list of pairs links both directions:
 * Select goes from worn ids to buttons, and the filter goes from the selected button on screen
 * back to its garment id.
 */
#include "activities/dressup/UIDressUp.h"

#include "activities/ActivityMenus.h"
#include "activities/dressup/DressUpDirector.h"
#include "activities/dressup/FSDressUp.h"
#include "flow/UIButtonInteractionController.h"
#include "flow/UINavigation.h"
#include "framework/data/UISpriteSetter.h"
#include "framework/media/AudioUtils.h"
#include "progress/locks/UIButtonStatus.h"
#include "progress/tutorial/TutorialTrackerMono.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Fields.h"

#include <algorithm>

namespace game {

namespace {

using OC = OutfitCategory;

// The order here is the order in which buttons are created: shorts, then trousers, then skirts,
// until the menus are sorted.
constexpr OC k_bottoms[] = {OC::SHORTS, OC::TROUSERS, OC::SKIRT};
constexpr OC k_dresses[] = {OC::DRESS_LONG};
constexpr OC k_tops[] = {OC::TOP};
constexpr OC k_shoes[] = {OC::SHOES, OC::BOOTS};
constexpr OC k_socks[] = {OC::SOCKS};
constexpr OC k_accessories[] = {OC::NECKLACES, OC::EARRINGS};

} // namespace

// The first column only goes into the click sound: a garment in the TOP row gets the sound prefix
// followed by TOP_Short. The second names the scene object to fill and also forms the lock
// category, so renaming a menu in the scene means changing it here and in k_sortableMenus.
const std::array<UIDressUp::MenuPairing, 6> UIDressUp::k_menuPairings{{
    {"BOTTOM", "Clothing-Bottoms", k_bottoms},
    {"DRESS", "Clothing-Dresses", k_dresses},
    {"TOP", "Clothing-Tops", k_tops},
    {"SHOE", "Clothing-Shoes", k_shoes},
    {"SOCK", "Clothing-Socks", k_socks},
    {"ACCESSORY", "Clothing-Other", k_accessories},
}};

// Repeats the second column of the table above; a menu added there is filled but not sorted until
// it is listed here too.
const std::array<std::string_view, 6> UIDressUp::k_sortableMenus{"Clothing-Bottoms", "Clothing-Dresses", "Clothing-Tops",
                                                                 "Clothing-Shoes",   "Clothing-Socks",   "Clothing-Other"};

// ---- What the menus list --------------------------------------------------------------------

std::vector<DressUpMenuEntry> UIDressUp::MenuEntries(const MenuPairing& in_row) {
    const OutfitBank& bank = OutfitBank::GetInstance();
    std::vector<DressUpMenuEntry> entries;
    for (OutfitCategory category : in_row.m_outfitCategories) {
        const auto ids = bank.OutfitsByCategory.find(category);
        // A category without outfits adds nothing, and the row goes on with its next one.
        if (ids == bank.OutfitsByCategory.end()) continue;
        for (const std::string& id : ids->second) {
            const OutfitData* outfit = bank.Outfits.Find(id);
            // An id listed under a category but absent from the outfit table is skipped, as is one
            // an event hides, so neither gets a button.
            if (outfit == nullptr || ActivityMenus::IsHiddenByEvent(id)) continue;
            DressUpMenuEntry entry;
            entry.m_id = id;
            entry.m_iconKey = outfit->IconKey;
            // The garment's own category, used when its lock is shown on the button. The lock
            // itself is read below under the menu's name, which garments of several categories
            // share: shorts and skirts both use Clothing-Bottoms.
            entry.m_lockCategory = outfit->Category;
            // One rewarded video opens the menu's video-locked garments until the locks are restored.
            const ActivityMenus::ItemLock lock =
                ActivityMenus::ReadItemLock(id, std::string(k_lockCategoryPrefix) + std::string(in_row.m_uiElementName), outfit->ThemeKey);
            entry.m_lockType = lock.m_lockType;
            entry.m_sortType = lock.m_sortType;
            entry.m_clickSound = std::string(AudioUtils::k_toolSelectedSfxIdPrefix) + std::string(in_row.m_sectionName) + "_Short";
            entry.m_trackerName = std::string(k_trackerPrefix) + id;
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// ---- Building -------------------------------------------------------------------------------

void UIDressUp::DescribeFields(engine::FieldList<UIDressUp>& out_fields) { out_fields.Inherit<UIActivity>(); }

void UIDressUp::StartInitializationState() {
    // Before the base class's step, so that it starts with the container set and the button
    // controllers added.
    BuildMenus();
    UIActivity::StartInitializationState();
}

engine::SceneObject* UIDressUp::Menu(std::string_view in_name) const {
    engine::SceneObject* menus = m_menus.Get();
    return menus != nullptr ? ActivityMenus::FindDescendant(*menus, in_name) : nullptr;
}

void UIDressUp::AddButtons(const MenuPairing& in_row) {
    engine::SceneObject* menu = Menu(in_row.m_uiElementName);
    engine::SceneObject* subMenu = menu != nullptr ? ActivityMenus::FindDescendant(*menu, "SubMenu") : nullptr;
    if (subMenu == nullptr) {
        engine::Log::Warning("UIDressUp::BuildMenus", "menu '{}' or its 'SubMenu' is missing; it gets no buttons", in_row.m_uiElementName);
        return;
    }
    for (const DressUpMenuEntry& entry : MenuEntries(in_row)) {
        engine::SceneObject* button = GetObject().GetWorld().Instantiate(k_clothingButtonPrefabPath, subMenu);
        if (button == nullptr) {
            engine::Log::Error("UIDressUp::BuildMenus", "template '{}' is missing; no button for '{}'", k_clothingButtonPrefabPath, entry.m_id);
            // Gives up on the whole row, since each remaining entry would ask for the same
            // template. Buttons made before this stay listed.
            return;
        }
        // The button's action carries the garment id from here on, which is what a tap hands to
        // the dress-up state.
        if (auto* apply = button->GetComponentInChildren<FADressUpApplyClothing>(true)) apply->SetDressUpId(entry.m_id);
        if (auto* controller = button->GetComponentInChildren<UIButtonInteractionController>(true)) {
            controller->m_onClickSfxId = entry.m_clickSound;
            AddInteractionController(*controller);
        }
        if (engine::Transform* icon = button->GetTransform().Find("Icon")) {
            // Without an icon key the button keeps the picture its template came with.
            if (auto* setter = icon->GetObject().GetComponent<UISpriteSetter>(); setter != nullptr && !entry.m_iconKey.empty()) {
                setter->m_key = entry.m_iconKey;
                setter->Refresh();
            }
        }
        if (auto* status = button->GetComponentInChildren<UIButtonStatus>(true)) status->RefreshLockStatus(entry.m_id);
        ActivityMenus::ShowItemLock(*button, entry.m_id, entry.m_lockCategory, entry.m_sortType);
        if (auto* tracker = button->GetComponentInChildren<TutorialTrackerMono>(true)) {
            tracker->TrackPosition = true;
            tracker->SendTutorialMessage = true;
            tracker->RenameTracker(entry.m_trackerName);
        }
        // The element may be null if the template has none. The pair is kept all the same, and
        // Select and the filter pass over it.
        m_selectElements.push_back({entry.m_id, button->GetComponentInChildren<UINavigationElement>(true)});
    }
    if (auto* manager = subMenu->GetComponent<UINavigationManager>()) {
        // After the loop, when the row's buttons are all children of this object. The menu then
        // starts with nothing selected; the worn garments are marked later through Select.
        manager->Init();
        manager->DeselectAll(UISelectionType::AUTO);
    }
}

void UIDressUp::SortMenusAndWatchTabs() {
    for (std::string_view name : k_sortableMenus) {
        // Sorting uses the same prefixed menu name as the lock lookup in MenuEntries, so both
        // refer to one lock category. A missing menu is passed over.
        if (engine::SceneObject* menu = Menu(name)) ActivityMenus::SortMenu(*menu, std::string(k_lockCategoryPrefix) + std::string(name));
    }
    engine::SceneObject* navigation = m_navigation.Get();
    UINavigationManager* tabs = navigation != nullptr ? navigation->GetComponent<UINavigationManager>() : nullptr;
    if (tabs == nullptr) {
        engine::Log::Warning("UIDressUp::BuildMenus", "no 'DressUpNavigation' tab bar; the menus have no tabs");
        return;
    }
    // The watch is in place before the first tab is selected, so that selection already happens
    // under it.
    ActivityMenus::WatchTabs(*navigation);
    tabs->DeselectAll(UISelectionType::AUTO);
    tabs->SelectFirst(UISelectionType::AUTO);
}

void UIDressUp::BuildMenus() {
    // AddButtons only appends, so pairs from an earlier build have to go first.
    m_selectElements.clear();
    if (GetObject().GetChildCount() == 0) {
        engine::Log::Error("UIDressUp::BuildMenus", "'{}' has no container; no menus are built", GetObject().GetName());
        return;
    }
    // The first child is taken as the container whatever its name; the menus and the tab bar are
    // searched for below it.
    engine::SceneObject& container = GetObject().GetChild(0);
    m_UIContainer = &container;
    m_menus = ActivityMenus::FindDescendant(container, "ClothingMenus");
    m_navigation = ActivityMenus::FindDescendant(container, "DressUpNavigation");
    // All rows are filled before sorting, which needs the buttons in place.
    for (const MenuPairing& row : k_menuPairings) AddButtons(row);
    SortMenusAndWatchTabs();
}

// ---- Selection ------------------------------------------------------------------------------

void UIDressUp::Select(const std::vector<std::string>& in_activeClothes) {
    // Goes through the buttons of all menus, not just the one on screen, because putting on one
    // garment can take off another whose button sits in a different menu.
    for (const SelectedPairing& pairing : m_selectElements) {
        UINavigationElement* element = pairing.m_navElement.Get();
        UINavigationManager* manager = element != nullptr ? element->GetManager() : nullptr;
        if (manager == nullptr) continue;
        if (std::find(in_activeClothes.begin(), in_activeClothes.end(), pairing.m_outfitId) != in_activeClothes.end()) {
            manager->Select(element, UISelectionType::AUTO, false);
        } else {
            manager->Deselect(element, UISelectionType::AUTO);
        }
    }
}

UINavigationManager* UIDressUp::VisibleMenu() const {
    engine::SceneObject* menus = m_menus.Get();
    // The first manager found counts as the menu on screen. Passing false, where the button
    // lookups pass true, leaves inactive objects out, so this relies on the other menus being
    // inactive.
    return menus != nullptr ? menus->GetComponentInChildren<UINavigationManager>(false) : nullptr;
}

const UIDressUp::SelectedPairing* UIDressUp::FilterFirstSelectedItemsByCurrentCategory() const {
    const UINavigationManager* visible = VisibleMenu();
    if (visible == nullptr) return nullptr;
    // First means first in building order, not in the sorted order on screen. The returned pointer
    // refers into m_selectElements and holds until the menus are built again.
    for (const SelectedPairing& pairing : m_selectElements) {
        const UINavigationElement* element = pairing.m_navElement.Get();
        // Comparing managers is what limits the search to the menu on screen; worn garments
        // selected in other menus are passed over.
        if (element != nullptr && element->GetManager() == visible && element->IsSelected()) return &pairing;
    }
    return nullptr;
}

bool UIDressUp::TrySelectPreviousItemForTab() {
    UINavigationManager* visible = VisibleMenu();
    // With no earlier selection to go back to, the menu ends with nothing selected, so the locked
    // garment does not stay marked. The result is false in either case and carries no information.
    if (visible != nullptr && !visible->SelectPrevious(UISelectionType::AUTO)) visible->DeselectAll(UISelectionType::AUTO);
    return false;
}

void InstallDressUp(engine::World& io_world) {
    // The strings are written out separately from the C++ type names, so renaming a class leaves
    // its registered name as it was.
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    registry.Register<FADressUpApplyClothing>("FADressUpApplyClothing");
    registry.Register<UIDressUp>("UIDressUp");
    registry.Register<DressUpDirector>("DressUpDirector");
}

} // namespace game
