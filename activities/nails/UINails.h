#pragma once
// The single-nail view's UI: builds the buttons of its six menus at initialisation (colours from
// the "Nails" palette, tips and shapes from the nail bank, stickers and accessories from their
// lists, an eraser in each colour menu), sorts them, logs the tab openings, shows the enlarged
// nail while presented and answers the state's questions about the selection. Expects below its
// first child "NailsMenus" (one object per menu, each with a "SubMenu" navigation manager and a
// scroll list marked by UIScrollViewStartScroll) and a "NailsNavigation" tab bar. FANailsApply
// is the flow action of its buttons. Scene components; main thread only.

#include "activities/nails/NailsActivity.h"
#include "flow/IFlowAction.h"
#include "progress/activity/UIActivity.h"

#include "engine/core/Ref.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine { class World; }

namespace game {

class NailsSceneController;
struct NailsMenuButton;
class UINavigationElement;
class UINavigationManager;

// Hands its item to the single-nail state.
class FANailsApply final : public engine::Component, public IFlowActionMono {
public:
    NailsActivityType m_type = NailsActivityType::COLOUR_THICK;  // serialised
    std::string m_id;                                            // serialised: an item id or "Eraser"
    LockBank::LockType m_lockedByType = LockBank::LockType::NONE;

    static void DescribeFields(engine::FieldList<FANailsApply>& out_fields);
    void Setup(NailsActivityType in_type, std::string in_id, LockBank::LockType in_lockedByType);
    // FSNails::ApplyNailsItem; NOT_EXECUTED (logged) in any other state.
    FlowActionResult Execute(FlowState& in_state) override;
};

class UINails final : public UIActivity {
public:
    static constexpr const char* k_colourButtonPrefabPath = "Prefabs/UI/UINailsColourButton";
    static constexpr const char* k_selectButtonPrefabPath = "Prefabs/UI/UINailsSelectButton";
    static constexpr const char* k_stickerButtonPrefabPath = "Prefabs/UI/UINailsStickerButton";
    static constexpr const char* k_eraseButtonPrefabPath = "Prefabs/UI/UINailsEraseButton";
    static constexpr std::string_view k_lockCategoryPrefix = "Nails_";
    static constexpr const char* k_menusName = "NailsMenus";
    static constexpr const char* k_navigationName = "NailsNavigation";

    struct SelectedPairing {
        std::string m_id;
        engine::Ref<UINavigationElement> m_navElement;
        NailsActivityType m_activityType = NailsActivityType::COUNT;
    };
    struct ColourMenuPairing {
        std::string_view m_name;
        NailsActivityType m_activity;
        std::string_view m_palette;
    };
    struct NailsBankMenuPairing {
        std::string_view m_name;
        int m_category;  // NailsCategory
        NailsActivityType m_activity;
    };
    struct StickerMenuPairing {
        std::string_view m_name;
        NailsActivityType m_activity;
        bool m_accessories;  // the accessory list rather than the sticker list
    };
    struct EraseMenuPairing {
        std::string_view m_name;
        NailsActivityType m_activity;
    };
    static const std::array<ColourMenuPairing, 2> k_colourMenus;
    static const std::array<NailsBankMenuPairing, 2> k_nailsBankMenus;
    static const std::array<StickerMenuPairing, 2> k_stickerMenus;
    static const std::array<EraseMenuPairing, 2> k_eraseMenus;
    static const std::array<std::string_view, 6> k_sortableMenus;

    static void DescribeFields(engine::FieldList<UINails>& out_fields);

    // The first colour of each colour menu selected; no tip, shape or eraser.
    void SelectFirstItems();
    // The first selected entry of in_type; null when none is. Valid until the menus are rebuilt.
    const SelectedPairing* FilterFirstSelectedItemsByActivity(NailsActivityType in_type) const;
    // Tabs take taps only while enabled (off while a finger is on the nail).
    void EnableActivityNavigation(bool in_enabled);
    // The open menu goes back to its previous selection (none: nothing selected). False.
    bool TrySelectPreviousItemForTab();

    // In creation order; valid until the menus are built again.
    const std::vector<SelectedPairing>& GetSelectElements() const { return m_selectElements; }

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void StartDismissedState() override;

private:
    engine::SceneObject* Menu(std::string_view in_name) const;
    engine::SceneObject* SubMenu(std::string_view in_name) const;
    void AddColourButtons(const ColourMenuPairing& in_row);
    void AddNailsBankButtons(const NailsBankMenuPairing& in_row);
    void AddStickerButtons(const StickerMenuPairing& in_row);
    void AddEraser(const EraseMenuPairing& in_row);
    UINavigationElement* AddSelectable(const char* in_template, engine::SceneObject& in_parent, NailsMenuButton& in_entry,
                                       NailsActivityType in_activity);
    static void ResetManager(engine::SceneObject& in_subMenu);

    std::vector<SelectedPairing> m_selectElements;
    engine::Ref<NailsSceneController> m_sceneController;
    engine::Ref<UINavigationManager> m_nailsNavManager;
    engine::Ref<engine::SceneObject> m_menus;
    engine::Ref<engine::SceneObject> m_navigation;
};

} // namespace game
