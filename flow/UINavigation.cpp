/*
 * Keeps a group of menu elements and tracks which are selected. A click goes from the element to
 * its manager, which updates its lists and calls Select on the elements affected; each then swaps
 * sprites, shows or hides its submenu and raises OnSelected. Calling an element's Select directly
 * bypasses the manager's lists, so managed elements should be changed through the manager.
 */
#include "flow/UINavigation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "flow/UIAppear.h"
#include "framework/data/UISpriteSetter.h"

namespace game {

// ---------------------------------------------------------------- UINavigationElement

void UINavigationElement::DescribeFields(engine::FieldList<UINavigationElement>& out_fields) {
    out_fields.Add("StandardBackdrop", &UINavigationElement::StandardBackdrop)
        .Add("StandardIcon", &UINavigationElement::StandardIcon)
        .Add("HighlightedBackdrop", &UINavigationElement::HighlightedBackdrop)
        .Add("HighlightedIcon", &UINavigationElement::HighlightedIcon)
        .Add("Backdrop", &UINavigationElement::Backdrop)
        .Add("Icon", &UINavigationElement::Icon)
        .Add("m_subMenu", &UINavigationElement::m_subMenu);
}

namespace {

// The image set in the scene, else the one on the named child.
engine::Image* FindImage(engine::Ref<engine::Image>& io_image, const engine::SceneObject& in_object, std::string_view in_child) {
    // The image found is written back to the caller's ref, so the field holds it from then on.
    if (io_image.Get() == nullptr) {
        if (engine::Transform* child = in_object.GetTransform().Find(in_child)) io_image = child->GetObject().GetComponent<engine::Image>();
    }
    return io_image.Get();
}

} // namespace

void UINavigationElement::OnCreate() {
    if (engine::Image* backdrop = FindImage(Backdrop, GetObject(), "Backdrop")) m_backdropSS = backdrop->GetComponent<UISpriteSetter>();
    if (engine::Image* icon = FindImage(Icon, GetObject(), "Icon")) m_iconSS = icon->GetComponent<UISpriteSetter>();
    // Starts the element in its standard look. This also raises OnSelected with false, which
    // handlers subscribed by then will receive.
    Select(false, UISelectionType::AUTO);
}

void UINavigationElement::Select(bool in_select, UISelectionType in_type) {
    const std::string& backdropKey = in_select ? HighlightedBackdrop : StandardBackdrop;
    const std::string& iconKey = in_select ? HighlightedIcon : StandardIcon;
    UISpriteSetter* backdrop = m_backdropSS.Get();
    UISpriteSetter* icon = m_iconSS.Get();
    // An empty key leaves the current sprite in place, so an element without a highlighted icon
    // keeps its standard one.
    if (backdrop != nullptr && !backdropKey.empty()) backdrop->SetSprite(backdropKey);
    if (icon != nullptr && !iconKey.empty()) icon->SetSprite(iconKey);
    m_selected = in_select;
    if (UIAppearStaggeredList* subMenu = m_subMenu.Get()) subMenu->ShowUI(in_select);
    if (backdrop != nullptr) backdrop->Refresh();
    if (icon != nullptr) icon->Refresh();
    OnSelected.Invoke(this, m_selected, in_type);
}

void UINavigationElement::OnPointerClick(engine::PointerEventData& /*io_event*/) {
    if (UINavigationManager* manager = m_navigationManager.Get()) {
        // Clicking an element that is already selected does not turn it off: the manager deselects
        // it with the others and selects it again. Only an element without a manager toggles.
        manager->Select(this, UISelectionType::MANUAL, true);
    } else {
        Select(!m_selected, UISelectionType::MANUAL);
    }
}

// ---------------------------------------------------------------- UINavigationManager

void UINavigationManager::DescribeFields(engine::FieldList<UINavigationManager>& out_fields) {
    out_fields.Add("m_manualSelectionEnabled", &UINavigationManager::m_manualSelectionEnabled)
        .Add("m_autoInit", &UINavigationManager::m_autoInit)
        .Add("m_selectFirstOnStart", &UINavigationManager::m_selectFirstOnStart);
}

void UINavigationManager::OnCreate() {
    if (m_autoInit) Init();
}

void UINavigationManager::OnFirstFrame() {
    // Waits for the first frame because an element's OnCreate ends with Select(false), which would
    // undo the highlight if it ran afterwards.
    if (m_selectFirstOnStart) SelectFirst(UISelectionType::AUTO);
}

void UINavigationManager::Init() {
    std::vector<UINavigationElement*> found;
    GetObject().GetComponentsInChildren(found, false);
    // Replaces the whole list, so elements passed to AddNavElement before this call are no longer
    // in it.
    m_navElements.assign(found.begin(), found.end());
    for (UINavigationElement* element : found) element->RegisterNavigationManager(this);
}

void UINavigationManager::AddNavElement(UINavigationElement* in_element) {
    if (in_element == nullptr) return;
    // Duplicates are not filtered: an element added twice is held twice, and DeselectAll then
    // calls it twice.
    m_navElements.emplace_back(in_element);
    in_element->RegisterNavigationManager(this);
}

void UINavigationManager::Select(UINavigationElement* in_element, UISelectionType in_type, bool in_deselectOthers) {
    if (Refuses(in_type)) return;
    if (in_deselectOthers) {
        // With A selected and B chosen, the previous list becomes A and the selected list B. This
        // is what SelectPrevious later reads.
        m_previouslySelectedElements = m_selectedNavElements;
        // The copy: a handler of OnSelected may change the selection while this runs.
        for (const engine::Ref<UINavigationElement>& selected : m_previouslySelectedElements) {
            if (UINavigationElement* element = selected.Get()) element->Select(false, in_type);
        }
        m_selectedNavElements.clear();
    }
    // Null is a valid argument: together with in_deselectOthers it simply clears the selection.
    if (in_element == nullptr) return;
    m_selectedNavElements.emplace_back(in_element);
    in_element->Select(true, in_type);
}

void UINavigationManager::Deselect(UINavigationElement* in_element, UISelectionType in_type) {
    if (Refuses(in_type) || in_element == nullptr) return;
    for (auto it = m_selectedNavElements.begin(); it != m_selectedNavElements.end(); ++it) {
        if (it->Get() == in_element) {
            in_element->Select(false, in_type);
            // The erase invalidates the iterator, so the loop must end here; one entry is removed
            // per call.
            m_selectedNavElements.erase(it);
            return;
        }
    }
}

void UINavigationManager::DeselectAll(UISelectionType in_type) {
    // Goes through all managed elements, not just the selected ones, so an element highlighted by
    // a direct Select is reset too. The previous list is left as it was, so SelectPrevious still
    // goes by the last Select that cleared others.
    for (const engine::Ref<UINavigationElement>& managed : m_navElements) {
        if (UINavigationElement* element = managed.Get()) element->Select(false, in_type);
    }
    m_selectedNavElements.clear();
}

void UINavigationManager::SelectFirst(UISelectionType in_type) {
    if (m_navElements.empty()) return;
    Select(m_navElements.front().Get(), in_type, true);
}

bool UINavigationManager::SelectPrevious(UISelectionType in_type) {
    if (m_previouslySelectedElements.empty()) return false;
    // Each pass replaces the previous selection with the one it clears, so the list it reads changes.
    for (std::size_t count = 0; count < m_previouslySelectedElements.size(); ++count) {
        // The ref is copied because Select overwrites the list that front() refers to. With A
        // previous and B selected, the pass selects A and makes B the previous one; the count then
        // reaches the size of 1 and the loop ends, so another call goes back to B.
        const engine::Ref<UINavigationElement> first = m_previouslySelectedElements.front();
        Select(first.Get(), in_type, true);
    }
    // True says that a previous selection was recorded, not that Select accepted in_type.
    return true;
}

} // namespace game
