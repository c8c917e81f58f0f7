// Tab navigation: exclusive and additive selections, the manual switch, returning to the
// previous selection, elements without a manager, sprite keys and sub-menus.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "flow/FlowRegistration.h"
#include "flow/UIAppear.h"
#include "flow/UINavigation.h"
#include "framework/data/UISpriteSetter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

// A manager with tabs A, B, C below it; every OnSelected is journaled as "A+" or "A-".
struct TabBar {
    // Declared first and so destroyed last, since the manager and tabs below are plain pointers
    // into it. The listeners capture this, so a TabBar has to stay where it was constructed.
    engine::testing::TestWorld m_world;
    UINavigationManager* m_manager = nullptr;
    std::vector<UINavigationElement*> m_tabs;
    std::vector<std::string> m_events;

    explicit TabBar(int in_count = 3, bool in_selectFirst = false) {
        engine::SceneObject& bar = m_world->CreateObject("Bar", nullptr, true);
        // The bar stays off until its setting is assigned and its tabs exist, so the start-up
        // selection sees the finished bar.
        bar.SetActive(false);
        m_manager = bar.AddComponent<UINavigationManager>();
        m_manager->m_selectFirstOnStart = in_selectFirst;
        for (int i = 0; i < in_count; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            UINavigationElement* tab = m_world->CreateObject(name, &bar, true).AddComponent<UINavigationElement>();
            // The name is captured by value because it is local to one pass of the loop.
            tab->OnSelected.AddListener([this, name](UINavigationElement*, bool in_selected, UISelectionType) {
                m_events.push_back(name + (in_selected ? "+" : "-"));
            });
            m_tabs.push_back(tab);
        }
        bar.SetActive(true);
    }
    // Calls the click handler directly with an empty event, so no event system or raycast is
    // needed and the result depends on the tab and its manager alone.
    void Tap(UINavigationElement* in_tab) {
        engine::PointerEventData event;
        in_tab->OnPointerClick(event);
    }
    // Joins names in list order and keeps repeats, so a tab listed twice is visible in the result.
    std::string Names(const std::vector<engine::Ref<UINavigationElement>>& in_list) const {
        std::string names;
        for (const engine::Ref<UINavigationElement>& element : in_list) names += element.Get()->GetObject().GetName();
        return names;
    }
    std::string Selected() const { return Names(m_manager->GetSelectedElements()); }
    std::string Previous() const { return Names(m_manager->GetPreviouslySelectedElements()); }
    // Asks the tabs themselves, in bar order and once each, whereas Selected reads the manager's
    // list. The two can differ after additive selections.
    std::string Shown() const {
        std::string shown;
        for (const UINavigationElement* tab : m_tabs) shown += tab->IsSelected() ? tab->GetObject().GetName() : "";
        return shown;
    }
};

TEST(UINavigationTests, FirstTabIsSelectedOnStartAndTapsReplaceIt) {
    TabBar bar(3, true);
    // Nothing is selected on activation; the first frame does it.
    EXPECT_EQ(bar.Shown(), "");
    bar.m_world.Step();
    EXPECT_EQ(bar.Selected(), "A");
    EXPECT_EQ(bar.Shown(), "A");
    EXPECT_EQ(bar.m_tabs[1]->GetManager(), bar.m_manager);

    // Drops the entry left by the start-up selection, so the journal covers the two taps only.
    bar.m_events.clear();
    // The old tab is switched off before the new one is switched on. A tap on the tab already
    // selected goes through the same replacement, so B ends up as its own predecessor.
    bar.Tap(bar.m_tabs[1]);
    EXPECT_EQ(bar.Shown(), "B");
    EXPECT_EQ(bar.Previous(), "A");
    bar.Tap(bar.m_tabs[1]);
    EXPECT_EQ(bar.m_events, (std::vector<std::string>{"A-", "B+", "B-", "B+"})) << "a second tap deselects and reselects";
    EXPECT_EQ(bar.Previous(), "B");
}

TEST(UINavigationTests, ManualSwitchStopsTapsButNotCode) {
    TabBar bar;
    bar.m_manager->EnableManualSelection(false);
    bar.Tap(bar.m_tabs[0]);
    EXPECT_EQ(bar.Shown(), "");
    // The tab is not selected at this point, so nothing happens. The AUTO selection that follows
    // passes although manual selection is off.
    bar.m_manager->Deselect(bar.m_tabs[0], UISelectionType::MANUAL);
    bar.m_manager->Select(bar.m_tabs[0], UISelectionType::AUTO, true);
    EXPECT_EQ(bar.Shown(), "A");
    bar.m_manager->Deselect(bar.m_tabs[0], UISelectionType::MANUAL);
    EXPECT_EQ(bar.Shown(), "A") << "a manual deselection is refused too";
    bar.m_manager->DeselectAll(UISelectionType::MANUAL);
    EXPECT_EQ(bar.Shown(), "") << "DeselectAll ignores the switch";
}

TEST(UINavigationTests, SelectPreviousReturnsToTheReplacedSelection) {
    TabBar bar;
    // There is no history yet, so the call reports false.
    EXPECT_FALSE(bar.m_manager->SelectPrevious(UISelectionType::AUTO));
    bar.m_manager->Select(bar.m_tabs[0], UISelectionType::AUTO, true);
    EXPECT_EQ(bar.Selected(), "A");
    EXPECT_EQ(bar.Previous(), "") << "nothing was replaced";
    // A failed return must leave the current selection alone, so the manager cannot clear it
    // before knowing that there is something to go back to.
    EXPECT_FALSE(bar.m_manager->SelectPrevious(UISelectionType::AUTO));
    EXPECT_EQ(bar.Selected(), "A") << "unchanged";

    bar.m_manager->Select(bar.m_tabs[1], UISelectionType::AUTO, true);
    // Going back is itself a replacement: A returns and B, which it replaced, becomes the previous
    // selection.
    EXPECT_TRUE(bar.m_manager->SelectPrevious(UISelectionType::AUTO));
    EXPECT_EQ(bar.Shown(), "A");
    EXPECT_EQ(bar.Selected(), "A");
    EXPECT_EQ(bar.Previous(), "B");

    bar.m_manager->DeselectAll(UISelectionType::AUTO);
    EXPECT_EQ(bar.Selected(), "");
    EXPECT_EQ(bar.Previous(), "B") << "DeselectAll keeps the previous selection";
    // With nothing selected at the time, B replaces an empty selection, and the previous list
    // becomes empty in turn.
    EXPECT_TRUE(bar.m_manager->SelectPrevious(UISelectionType::AUTO));
    EXPECT_EQ(bar.Shown(), "B");
    EXPECT_EQ(bar.Previous(), "");
}

TEST(UINavigationTests, AdditiveSelectionListsTwiceAndDeselectRemovesOne) {
    TabBar bar;
    // The last argument chooses the mode: false adds to the selection, true replaces it.
    bar.m_manager->Select(bar.m_tabs[0], UISelectionType::AUTO, false);
    bar.m_manager->Select(bar.m_tabs[2], UISelectionType::AUTO, false);
    // A is already selected, but it is appended again rather than skipped, giving ACA.
    bar.m_manager->Select(bar.m_tabs[0], UISelectionType::AUTO, false);
    EXPECT_EQ(bar.Selected(), "ACA");
    // Removes the first A from the list and switches the tab itself off. The second entry remains,
    // so the manager lists CA while only C shows as selected.
    bar.m_manager->Deselect(bar.m_tabs[0], UISelectionType::AUTO);
    EXPECT_EQ(bar.Shown(), "C");
    EXPECT_EQ(bar.Selected(), "CA");
    bar.m_manager->Deselect(bar.m_tabs[1], UISelectionType::AUTO);
    EXPECT_EQ(bar.Selected(), "CA") << "not selected: nothing";
}

TEST(UINavigationTests, EmptyManagerAndLoneElement) {
    // Selecting the first tab is requested both at start and by the direct call, with no tabs to
    // choose from; both must leave the selection empty.
    TabBar empty(0, true);
    empty.m_world.Step();
    empty.m_manager->SelectFirst(UISelectionType::AUTO);
    EXPECT_EQ(empty.Selected(), "");

    engine::SceneObject& loose = empty.m_world->CreateObject("Loose", nullptr, true);
    UINavigationElement* element = loose.AddComponent<UINavigationElement>();
    engine::PointerEventData event;
    element->OnPointerClick(event);
    EXPECT_TRUE(element->IsSelected());
    element->OnPointerClick(event);
    EXPECT_FALSE(element->IsSelected()) << "without a manager it toggles";

    // The element is not below the bar, so it has to be added by hand. It is then the manager's
    // only element and therefore its first.
    empty.m_manager->AddNavElement(element);
    empty.m_manager->SelectFirst(UISelectionType::AUTO);
    EXPECT_TRUE(element->IsSelected());
    EXPECT_EQ(element->GetManager(), empty.m_manager);
}

TEST(UINavigationTests, SpriteKeysAndSubMenuFollowTheSelection) {
    engine::ScopedLogCapture log;  // the sprite setters have no atlas here
    engine::testing::TestWorld world;
    // An empty highlighted key falls back to the standard one, so in the second row selecting the
    // tab leaves the backdrop at tab_off.
    struct Case { const char* m_highlighted; const char* m_selectedKey; };
    const Case k_cases[] = {{"tab_on", "tab_on"}, {"", "tab_off"}};
    for (const Case& c : k_cases) {
        SCOPED_TRACE(c.m_highlighted);
        engine::SceneObject& object = world->CreateObject("Tab", nullptr, true);
        // The keys and the sub-menu are assigned while the tab is off, so they are in place when
        // it is activated.
        object.SetActive(false);
        engine::SceneObject& backdrop = world->CreateObject("Backdrop", &object, true);
        backdrop.AddComponent<engine::Image>();
        UISpriteSetter* setter = backdrop.AddComponent<UISpriteSetter>();
        engine::SceneObject& menu = world->CreateObject("Menu", &object, true);
        world->CreateObject("Item", &menu, true).AddComponent<UIAppear>();
        UIAppearStaggeredList* subMenu = menu.AddComponent<UIAppearStaggeredList>();
        UINavigationElement* tab = object.AddComponent<UINavigationElement>();
        tab->StandardBackdrop = "tab_off";
        tab->HighlightedBackdrop = c.m_highlighted;
        tab->m_subMenu = subMenu;
        object.SetActive(true);
        EXPECT_TRUE(tab->HasSubMenu());

        tab->Select(true, UISelectionType::AUTO);
        EXPECT_EQ(setter->GetEffectiveKey(), c.m_selectedKey);
        // Checked without stepping a frame: the sub-menu starts within the Select call.
        EXPECT_TRUE(subMenu->IsTweening()) << "the sub-menu opens";
        tab->Select(false, UISelectionType::AUTO);
        EXPECT_EQ(setter->GetEffectiveKey(), "tab_off");
    }
}

// A tab bar read from a template: the manager finds the tabs created with it, selects the
// first on its first frame and the first tab's sub-menu opens.
TEST(UINavigationTests, TabBarFromATemplate) {
    engine::testing::TestWorld world;
    // The template names its components by type, so the types must be registered before it is
    // instantiated.
    RegisterFlowComponents(world->GetComponentRegistry());
    // The sub-menu path, First/Menu, starts at the template's root and not at the tab that holds
    // it. StartDisabled keeps the item off at first, which is what makes its being active at the
    // end a proof that the menu opened.
    world.WriteData("Prefabs/UI/TabBar.json", R"({"name": "Bar", "rect": true,
        "components": [{"type": "UINavigationManager"}],
        "children": [
          {"name": "First", "rect": true, "components": [{"type": "UINavigationElement", "m_subMenu": "First/Menu"}],
           "children": [{"name": "Menu", "rect": true,
             "components": [{"type": "UIAppearStaggeredList", "animationDelay": 0.1}],
             "children": [{"name": "Item", "rect": true, "components": [{"type": "UIAppear",
               "HiddenPostion": [0, -40, 0], "ShownPosition": [0, 40, 0], "ShowEasing": "BACK_EASE_OUT",
               "AnimationTime": 0.2, "StartDisabled": true}]}]}]},
          {"name": "Second", "rect": true, "components": [{"type": "UINavigationElement"}]}]})");
    engine::SceneObject* bar = world->Instantiate("Prefabs/UI/TabBar");
    ASSERT_NE(bar, nullptr);
    UINavigationManager* manager = bar->GetComponent<UINavigationManager>();
    ASSERT_NE(manager, nullptr);
    // The template does not mention selecting the first tab, so this also checks that the manager
    // does so by default.
    world.Step();
    ASSERT_EQ(manager->GetSelectedElements().size(), 1u);
    UINavigationElement* first = manager->GetSelectedElements()[0].Get();
    EXPECT_EQ(first->GetObject().GetName(), "First");
    ASSERT_TRUE(first->HasSubMenu());
    // This path starts at the first tab, so it leaves out the tab's own name.
    UIAppear* item = first->GetObject().GetTransform().Find("Menu/Item")->GetObject().GetComponent<UIAppear>();
    EXPECT_EQ(item->ShowEasing, EasingType::BACK_EASE_OUT);
    // 30 frames are 0.6 s, well past the 0.1 s delay plus the 0.2 s animation.
    world.Step(30);
    EXPECT_TRUE(item->GetObject().IsActiveSelf());
    EXPECT_TRUE(item->IsShowing()) << "the selected tab's menu has opened";
}

} // namespace
} // namespace game::testing
