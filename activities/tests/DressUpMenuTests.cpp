/*
 * Builds the dress-up screen from JSON prefabs in a test world and checks it in two stages. First,
 * MenuEntries() turns the outfit bank, the locks and the themes into an ordered list of entries
 * for one menu. Then BuildMenus() makes a button for each entry, puts the buttons in display
 * order, and Select() marks those that are worn. Component types and data files have to be in
 * place before the screen is instantiated, and the buttons exist only after BuildMenus().
 */
#include "activities/ActivitiesInstall.h"
#include "activities/dressup/FSDressUp.h"
#include "activities/dressup/UIDressUp.h"
#include "character/tests/TextureFixtures.h"
#include "flow/FlowRegistration.h"
#include "flow/Interleaver.h"
#include "flow/UINavigation.h"
#include "progress/ProgressComponents.h"
#include "progress/theme/ThemeBank.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <map>

namespace game::testing {
namespace {

using LT = LockBank::LockType;
using Ids = std::vector<std::string>;

// The six menus and the tab bar of the scene, a button template with what the menus set, and a
// wardrobe with every kind of lock and theme.
class UIDressUpTest : public ::testing::Test {
protected:
    UIDressUpTest() {
        engine::testing::TestWorld& world = m_world.World();
        // Prefabs name their components by text, so the types must be registered before anything
        // is instantiated.
        RegisterFlowComponents(world->GetComponentRegistry());
        RegisterProgressComponents(world->GetComponentRegistry());
        InstallActivities(world.GetWorld());
        ThemeBank& themes = ThemeBank::GetInstance();
        // The tests need a theme that is promoted on whatever day they run. If one is active
        // already its name is used; otherwise "party" is added with a span from 2000 to 2100. The
        // name is then written into the ThemeKey of shoes_promoted.
        if (!themes.TryGetPriorityActivePromotion(m_promoted)) {
            m_promoted = "party";
            themes.AddPromotion(m_promoted, *ThemeBank::ParseDate("2000-01-01"), *ThemeBank::ParseDate("2100-01-01"));
        }
        // Garments without an entry here, such as skirt_a, have no lock and are expected to report
        // NONE.
        world.WriteData("Metadata/Locks.json", R"([
            {"Name": "skirt_event", "Locked": true}, {"Name": "skirt_opened", "Locked": false},
            {"Name": "boots_video", "Locked": true, "RewardVideo": true}, {"Name": "shoes_coins", "Locked": true, "Cost": 10}])");
        // Skirts come first in this file although the bottoms menu starts with shorts, so the
        // expected order can't come from the file alone.
        world.WriteData("Outfits/OutfitBank.json", R"({
            "skirt_a": {"Category": "Skirt", "IconKey": "icon_skirt_a"},
            "skirt_event": {"Category": "Skirt"},
            "skirt_opened": {"Category": "Skirt"},
            "trousers_a": {"Category": "Trousers"},
            "shorts_a": {"Category": "Shorts"},
            "shoes_coins": {"Category": "Shoes"},
            "boots_video": {"Category": "Boots"},
            "shoes_promoted": {"Category": "Shoes", "ThemeKey": ")" + m_promoted + R"("},
            "shoes_spring": {"Category": "Shoes", "ThemeKey": "no_such_theme"},
            "necklace_a": {"Category": "Necklaces"},
            "robe": {"Category": "Robe"}})");
        world.WriteData("Metadata/EventRewards.json", "[]");
        world.WriteData("Outfits/BodyPartBank.json", R"({"morvella": {"Category": "Body"}})");
        world.WriteData("Prefabs/UI/UIClothingSelectButton.json", R"({"name": "Button", "components": [
            {"type": "UIButtonInteractionController"}, {"type": "FADressUpApplyClothing"}, {"type": "UINavigationElement"},
            {"type": "InterleaverSortType"}, {"type": "TutorialTrackerMono"}]})");
        std::string menus;
        std::string tabs;
        // The scene is generated from the same table that the code under test uses, so each row
        // gets a menu and a tab under its own element name. The comma goes in front of each entry
        // except the first.
        for (const UIDressUp::MenuPairing& row : UIDressUp::k_menuPairings) {
            const std::string name(row.m_uiElementName);
            menus += std::string(menus.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "children": [{"name": "SubMenu", "components": [
                {"type": "UINavigationManager", "m_autoInit": false, "m_selectFirstOnStart": false}, {"type": "UIScrollViewStartScroll", "m_autoStart": false}]}]})";
            tabs += std::string(tabs.empty() ? "" : ",") + R"({"name": "Tab)" + name + R"(", "components": [{"type": "UINavigationElement"}]})";
        }
        // This nesting gives the path Container/ClothingMenus/<menu>/SubMenu, which Listed()
        // follows; change both together.
        world.WriteData("Prefabs/UI/TestDressUpUI.json", R"({"name": "UIDressUp", "components": [{"type": "UIDressUp"}], "children": [
            {"name": "Container", "children": [{"name": "ClothingMenus", "children": [)" + menus + R"(]},
                {"name": "DressUpNavigation", "components": [{"type": "UINavigationManager", "m_selectFirstOnStart": false}],
                 "children": [)" + tabs + "]}]}]}");
        engine::SceneObject* object = world->Instantiate("Prefabs/UI/TestDressUpUI");
        // A constructor can't use ASSERT, so a failed load leaves m_ui null, and the test that
        // uses it asserts it first.
        EXPECT_NE(object, nullptr);
        m_ui = object != nullptr ? object->GetComponent<UIDressUp>() : nullptr;
    }
    static Ids IdsOf(const std::vector<DressUpMenuEntry>& in_entries) {
        Ids ids;
        for (const DressUpMenuEntry& entry : in_entries) ids.push_back(entry.m_id);
        return ids;
    }
    UINavigationElement& Element(const std::string& in_id) {
        for (const UIDressUp::SelectedPairing& pairing : m_ui->GetSelectElements()) {
            if (pairing.m_outfitId == in_id) return *pairing.m_navElement.Get();
        }
        // A reference has to be returned even when the id is missing, so the failure is recorded
        // and the first button is returned. This relies on at least one button having been made.
        ADD_FAILURE() << "no button for " << in_id;
        return *m_ui->GetSelectElements().front().m_navElement.Get();
    }
    // The ids of a menu's buttons in the order they stand.
    Ids Listed(std::string_view in_menu) {
        engine::Transform* menu = m_ui->GetObject().GetTransform().Find("Container/ClothingMenus/" + std::string(in_menu) + "/SubMenu");
        Ids ids;
        // The order of the children is the order on screen. A menu that isn't found gives an empty
        // list, which then fails the comparison in the test.
        for (std::size_t i = 0; menu != nullptr && i < menu->GetObject().GetChildCount(); ++i) {
            ids.push_back(menu->GetObject().GetChild(i).GetComponent<FADressUpApplyClothing>()->m_clothing);
        }
        return ids;
    }

    TextureServiceWorld m_world;
    std::string m_promoted;
    // Not owned: the component belongs to the object instantiated in m_world.
    UIDressUp* m_ui = nullptr;
};

// Bottoms list shorts, trousers, then skirts; a still-locked event garment has no button, an
// opened one sorts as 1; coin and video locks keep their type, a video lock joins the menu's
// temporary category; themed garments rank by the promotion.
TEST_F(UIDressUpTest, MenusListTheBankByCategoryWithLocksAndThemes) {
    // Rows are picked by position, 0 for the bottoms and 3 for the shoes, so reordering the table
    // means changing these numbers.
    const auto& rows = UIDressUp::k_menuPairings;
    EXPECT_EQ(IdsOf(UIDressUp::MenuEntries(rows[0])), (Ids{"shorts_a", "trousers_a", "skirt_a", "skirt_opened"}));
    const std::vector<DressUpMenuEntry> shoes = UIDressUp::MenuEntries(rows[3]);
    // Entries are grouped by category, shoes before boots, and follow the bank within a category.
    // They aren't in display order yet: sort types 2, 6, 2 and 5 stand side by side here.
    EXPECT_EQ(IdsOf(shoes), (Ids{"shoes_coins", "shoes_promoted", "shoes_spring", "boots_video"}));
    struct Case { std::size_t m_row; const char* m_id; LT m_lock; int m_sort; };
    // The theme key of shoes_spring names no theme, and it ends up with the same sort type as the
    // coin lock, 2, while the promoted pair gets 6.
    const Case k_cases[] = {{0, "skirt_a", LT::NONE, 0}, {0, "skirt_opened", LT::GENERIC, 1}, {3, "shoes_coins", LT::COST, 2},
                            {3, "boots_video", LT::REWARDVIDEO, 5}, {3, "shoes_promoted", LT::NONE, 6}, {3, "shoes_spring", LT::NONE, 2}};
    for (const Case& c : k_cases) {
        for (const DressUpMenuEntry& entry : UIDressUp::MenuEntries(rows[c.m_row])) {
            // The lists checked above already show that each of these ids is present, so skipping
            // the others here hides nothing.
            if (entry.m_id != c.m_id) continue;
            EXPECT_EQ(entry.m_lockType, c.m_lock) << c.m_id;
            EXPECT_EQ(entry.m_sortType, c.m_sort) << c.m_id;
            EXPECT_EQ(entry.m_trackerName, std::string("UIClothingSelectButton_") + c.m_id);
        }
    }
    EXPECT_EQ(shoes[0].m_clickSound, "SFX_Tool_Select_SHOE_Short");
    EXPECT_EQ(shoes[0].m_lockCategory, "Shoes");
    // MenuEntries() sets this as a side effect on the lock bank, so it must have run for the shoe
    // menu before this check.
    EXPECT_EQ(LockBank::GetInstance().GetTempCategory("boots_video"), "DressUp_Clothing-Shoes");
    EXPECT_EQ(LockBank::GetInstance().GetTempCategory("shoes_coins"), "");
    // A category no member names (the robe) and the bodies are in no menu.
    for (const UIDressUp::MenuPairing& row : rows) {
        for (const std::string& id : IdsOf(UIDressUp::MenuEntries(row))) EXPECT_TRUE(id != "robe" && id != "morvella") << id;
    }
}

TEST_F(UIDressUpTest, ButtonsAreSortedAndFollowTheWornSet) {
    ASSERT_NE(m_ui, nullptr);
    // Listed() and Element() read the buttons that this call creates, so it has to come first.
    m_ui->BuildMenus();
    // The promoted pair of shoes leads, then free and video garments in turn, then the rest by type.
    EXPECT_EQ(Listed("Clothing-Shoes"), (Ids{"shoes_promoted", "boots_video", "shoes_coins", "shoes_spring"}));
    EXPECT_EQ(Listed("Clothing-Bottoms").size(), 4u);
    EXPECT_EQ(Element("necklace_a").GetManager(), Element("necklace_a").GetManager());
    // Nothing has been selected yet, so there is no first selected item.
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByCurrentCategory(), nullptr);

    // After boots over shoes the shoe menu marks the boots only; each menu is its own group.
    m_ui->Select({"shorts_a", "shoes_coins"});
    EXPECT_TRUE(Element("shoes_coins").IsSelected());
    // Select() takes the whole worn set and not a change to it: shoes_coins is missing from the
    // second call, so its mark goes.
    m_ui->Select({"shorts_a", "boots_video"});
    EXPECT_FALSE(Element("shoes_coins").IsSelected());
    EXPECT_TRUE(Element("boots_video").IsSelected());
    EXPECT_TRUE(Element("shorts_a").IsSelected());
    // Separate managers let shorts_a and boots_video be marked together, as marking one doesn't
    // clear the other.
    EXPECT_NE(Element("shorts_a").GetManager(), Element("boots_video").GetManager());
    // The menu on screen is the first shown one: the bottoms.
    const UIDressUp::SelectedPairing* chosen = m_ui->FilterFirstSelectedItemsByCurrentCategory();
    ASSERT_NE(chosen, nullptr);
    // Two buttons are selected at this point; boots_video is passed over because its menu isn't
    // the current one.
    EXPECT_EQ(chosen->m_outfitId, "shorts_a");
}

} // namespace
} // namespace game::testing
