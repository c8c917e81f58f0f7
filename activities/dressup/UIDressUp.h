#pragma once
// The dress-up scene's UI: at initialisation one garment button per outfit of the bank in six
// menus over ten clothing categories (body parts in none), each list sorted, the tab bar wired;
// afterwards the menus mirror the worn garments and tell the state which garment is chosen in
// the menu on screen. Expects below its first child a "ClothingMenus" object (one object per
// menu, each with a "SubMenu" navigation manager and a scroll list marked by
// UIScrollViewStartScroll) and a "DressUpNavigation" tab bar. Lives with its scene; main thread
// only.

#include "activities/banks/OutfitBank.h"
#include "progress/activity/UIActivity.h"
#include "progress/banks/LockBank.h"

#include "engine/core/Ref.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class World; }

namespace game {

class UINavigationElement;
class UINavigationManager;

// What one garment button shows and does, worked out from the bank and the locks.
struct DressUpMenuEntry {
    std::string m_id;
    std::string m_iconKey;
    std::string m_lockCategory;  // the badge's and the lock action's category: the garment's Category text
    LockBank::LockType m_lockType = LockBank::LockType::NONE;
    int m_sortType = 0;          // the interleaver's type
    std::string m_clickSound;
    std::string m_trackerName;
};

class UIDressUp final : public UIActivity {
public:
    static constexpr const char* k_name = "UIDressUp";
    static constexpr const char* k_clothingButtonPrefabPath = "Prefabs/UI/UIClothingSelectButton";
    static constexpr std::string_view k_lockCategoryPrefix = "DressUp_";
    static constexpr std::string_view k_trackerPrefix = "UIClothingSelectButton_";

    struct MenuPairing {
        std::string_view m_sectionName;
        std::string_view m_uiElementName;
        std::span<const OutfitCategory> m_outfitCategories;
    };
    struct SelectedPairing {
        std::string m_outfitId;
        engine::Ref<UINavigationElement> m_navElement;
    };

    static const std::array<MenuPairing, 6> k_menuPairings;
    static const std::array<std::string_view, 6> k_sortableMenus;

    // The buttons of one menu, in bank order of its categories; garments behind a still-locked
    // event lock are left out. A rewarded-video lock joins the menu's temporary category.
    static std::vector<DressUpMenuEntry> MenuEntries(const MenuPairing& in_row);

    static void DescribeFields(engine::FieldList<UIDressUp>& out_fields);
    // Builds every button, sorts the lists and wires the tabs; the initialisation's first step.
    void BuildMenus();

    // Marks exactly the worn garments in their menus.
    void Select(const std::vector<std::string>& in_activeClothes);
    // The chosen garment of the menu on screen; null when it has none. Valid until the menus are built again.
    const SelectedPairing* FilterFirstSelectedItemsByCurrentCategory() const;
    // The menu on screen goes back to its previous choice, or to none; always false.
    bool TrySelectPreviousItemForTab();

    // In creation order; valid until the menus are built again.
    const std::vector<SelectedPairing>& GetSelectElements() const { return m_selectElements; }

protected:
    void StartInitializationState() override;

private:
    engine::SceneObject* Menu(std::string_view in_name) const;
    // The navigation manager of the menu on screen (the first active one), or null.
    UINavigationManager* VisibleMenu() const;
    void AddButtons(const MenuPairing& in_row);
    void SortMenusAndWatchTabs();

    std::vector<SelectedPairing> m_selectElements;
    engine::Ref<engine::SceneObject> m_menus;       // "ClothingMenus"
    engine::Ref<engine::SceneObject> m_navigation;  // "DressUpNavigation"
};

// Registers the dress-up scene's components (FADressUpApplyClothing, UIDressUp, DressUpDirector).
void InstallDressUp(engine::World& io_world);

} // namespace game
