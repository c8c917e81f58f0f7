#pragma once
// The make-up scene's UI: builds the item, colour, sticker and eraser buttons of the seven
// menus from MakeUpMenuEntries at initialisation, keeps the menus' selection in step with the
// character and answers the state's questions about it (IMakeUpMenus). Expects below its first
// child a "MakeUpMenus" object (one object per menu, each with a "SubMenu" navigation manager
// and a scroll list marked by UIScrollViewStartScroll) and a "MakeUpNavigation" tab bar. Lives
// with its scene; main thread only.

#include "activities/makeup/MakeUpMenuEntries.h"
#include "activities/makeup/MakeUpModes.h"
#include "flow/IFlowAction.h"
#include "progress/activity/UIActivity.h"

#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine { class World; }

namespace game {

class UINavigationElement;
class UINavigationManager;

// The flow action of every make-up menu button: hands its item to the make-up state.
class FAMakeUpApply final : public engine::Component, public IFlowActionMono {
public:
    MakeUpActivityType m_type = MakeUpActivityType::EYESHADOW;  // serialised
    std::string m_id;                                           // serialised: an item id or "Eraser"
    LockBank::LockType m_lockedByType = LockBank::LockType::NONE;

    static void DescribeFields(engine::FieldList<FAMakeUpApply>& out_fields);
    void Setup(MakeUpActivityType in_type, std::string in_id, LockBank::LockType in_lockedByType);
    // The make-up state's ApplyMakeUpItem; NOT_EXECUTED (logged) in any other state.
    FlowActionResult Execute(FlowState& in_state) override;
};

class UIMakeUp final : public UIActivity, public IMakeUpMenus {
public:
    static constexpr const char* k_name = "UIMakeUp";
    static constexpr const char* k_colourButtonPrefabPath = "Prefabs/UI/UIMakeUpColourButton";
    static constexpr const char* k_makeUpButtonPrefabPath = "Prefabs/UI/UIMakeUpSelectButton";
    static constexpr const char* k_stickerButtonPrefabPath = "Prefabs/UI/UIMakeUpStickerButton";
    static constexpr const char* k_eraseButtonPrefabPath = "Prefabs/UI/UIMakeUpEraseButton";

    struct SelectedPairing {
        std::string m_makeUpId;
        engine::Ref<UINavigationElement> m_navElement;
        MakeUpActivityType m_activityType;
    };

    Characters m_character = Characters::NONE;  // set by the state or Init

    static void DescribeFields(engine::FieldList<UIMakeUp>& out_fields);
    void Init(Characters in_character) { m_character = in_character; }
    // Builds every button, erasers, sorting and tab handlers; the initialisation's first step.
    void BuildMenus();

    // --- IMakeUpMenus
    std::optional<std::string> FilterFirstSelectedItemsByActivity(MakeUpActivityType in_type) const override;
    void SelectItems(const std::vector<std::string>& in_activeMakeUp) override;
    void EnableActivityNavigation(bool in_enabled) override;
    bool TrySelectPreviousItemForTab() override;

    // In creation order; valid until the menus are built again.
    const std::vector<SelectedPairing>& GetSelectElements() const { return m_selectElements; }

protected:
    void StartInitializationState() override;

private:
    engine::SceneObject* Menu(std::string_view in_name) const;
    // One button from the template under in_parent; its navigation element (none without one).
    UINavigationElement* AddButton(const char* in_template, engine::SceneObject& in_parent, const MakeUpMenuEntry& in_entry);
    void AddMenuEntries(std::string_view in_menu, const char* in_template, const std::vector<MakeUpMenuEntry>& in_entries, bool in_paired);
    void AddEraser(const MakeUpMenuEntries::MenuPairing& in_row);
    void SortMenusAndWatchTabs();

    std::vector<SelectedPairing> m_selectElements;
    engine::Ref<UINavigationManager> m_activitiesNavManager;
    engine::Ref<engine::SceneObject> m_menus;       // "MakeUpMenus"
    engine::Ref<engine::SceneObject> m_navigation;  // "MakeUpNavigation"
};

// Registers the make-up scene's components (FAMakeUpApply, UIMakeUp, MakeUpDirector).
void InstallMakeUp(engine::World& io_world);

} // namespace game

