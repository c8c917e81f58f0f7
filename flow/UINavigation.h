#pragma once
// Tab bars and item menus: a UINavigationManager groups UINavigationElements (normally its
// descendants) and keeps which of them are selected. Each element shows its state through the
// sprite keys of its backdrop and icon, opens or closes an optional staggered sub-menu, and
// reports every change through OnSelected. Taps select MANUAL and can be switched off as a
// whole; code selects AUTO. The manager remembers the selection an exclusive selection
// replaced, so a screen can return to it. Scene components; the scene owns all objects and
// both sides hold Refs. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"

#include <string>
#include <vector>

namespace engine { class Image; }

namespace game {

class UIAppearStaggeredList;
class UINavigationManager;
class UISpriteSetter;

enum class UISelectionType { AUTO = 0, MANUAL = 1 };

class UINavigationElement final : public engine::Component, public engine::IPointerClickHandler {
public:
    // Sprite keys; an empty key leaves its image as it is. Serialised.
    std::string StandardBackdrop;
    std::string StandardIcon;
    std::string HighlightedBackdrop;
    std::string HighlightedIcon;
    engine::Ref<engine::Image> Backdrop;        // serialised; else the child "Backdrop"
    engine::Ref<engine::Image> Icon;            // serialised; else the child "Icon"
    engine::Ref<UIAppearStaggeredList> m_subMenu;  // serialised; shown while selected
    // Raised on every Select with the element, its new state and who made it.
    engine::Signal<UINavigationElement*, bool, UISelectionType> OnSelected;

    static void DescribeFields(engine::FieldList<UINavigationElement>& out_fields);

    void Select(bool in_select, UISelectionType in_type);
    bool HasSubMenu() const { return m_subMenu.Get() != nullptr; }
    bool IsSelected() const { return m_selected; }
    UINavigationManager* GetManager() const { return m_navigationManager.Get(); }
    void RegisterNavigationManager(UINavigationManager* in_manager) { m_navigationManager = in_manager; }
    // Carried for the caller; the navigation does not use it.
    int GetSortType() const { return m_sortType; }
    void SetSortType(int in_sortType) { m_sortType = in_sortType; }

    // A tap selects exclusively through the manager, or toggles an element that has none.
    void OnPointerClick(engine::PointerEventData& io_event) override;

protected:
    void OnCreate() override;

private:
    bool m_selected = false;
    engine::Ref<UINavigationManager> m_navigationManager;
    engine::Ref<UISpriteSetter> m_backdropSS;
    engine::Ref<UISpriteSetter> m_iconSS;
    int m_sortType = 0;
};

class UINavigationManager final : public engine::Component {
public:
    bool m_manualSelectionEnabled = true;  // serialised
    bool m_autoInit = true;                // serialised: collect the elements on creation
    bool m_selectFirstOnStart = true;      // serialised: select the first element on the first frame

    static void DescribeFields(engine::FieldList<UINavigationManager>& out_fields);

    // The active elements on the object and below it, in hierarchy order; run again after
    // building items at run time.
    void Init();
    void AddNavElement(UINavigationElement* in_element);
    void EnableManualSelection(bool in_enable) { m_manualSelectionEnabled = in_enable; }
    void Select(UINavigationElement* in_element, UISelectionType in_type, bool in_deselectOthers);
    void Deselect(UINavigationElement* in_element, UISelectionType in_type);
    // Deselects every element, whatever the manual switch says; the previous selection stays.
    void DeselectAll(UISelectionType in_type);
    void SelectFirst(UISelectionType in_type);
    // Returns to the selection the last exclusive selection replaced; false when there is none.
    bool SelectPrevious(UISelectionType in_type);

    // Valid until the next selection change; copy what you keep.
    const std::vector<engine::Ref<UINavigationElement>>& GetSelectedElements() const { return m_selectedNavElements; }
    const std::vector<engine::Ref<UINavigationElement>>& GetPreviouslySelectedElements() const {
        return m_previouslySelectedElements;
    }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    bool Refuses(UISelectionType in_type) const { return in_type == UISelectionType::MANUAL && !m_manualSelectionEnabled; }

    std::vector<engine::Ref<UINavigationElement>> m_navElements;
    std::vector<engine::Ref<UINavigationElement>> m_selectedNavElements;
    std::vector<engine::Ref<UINavigationElement>> m_previouslySelectedElements;
};

} // namespace game

ENGINE_ENUM_NAMES(game::UISelectionType, AUTO, MANUAL);
