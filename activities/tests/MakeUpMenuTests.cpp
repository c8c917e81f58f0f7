/*
 * Checks the make-up menus at two levels: the entry lists that MakeUpMenuEntries derives from
 * gradients, locks, themes and banks, and the buttons UIMakeUp builds from them in a cut-down
 * scene. MakeUpMenuTest writes the shared data, and UIMakeUpTest adds prefabs and instantiates
 * them on top. LockBank and ThemeBank are reached as singletons, so building entries can leave
 * results in them that the tests read afterwards. One further test reads the built data tree
 * instead of the fixture's data.
 */
#include "activities/makeup/MakeUpMenuEntries.h"
#include "activities/makeup/UIMakeUp.h"
#include "character/tests/TextureFixtures.h"
#include "flow/FlowRegistration.h"
#include "flow/Interleaver.h"
#include "flow/UINavigation.h"
#include "progress/ProgressComponents.h"
#include "progress/theme/ThemeBank.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace game::testing {
namespace {

using LT = LockBank::LockType;
using Entries = std::vector<MakeUpMenuEntry>;

class MakeUpMenuTest : public ::testing::Test {
protected:
    // The texture width is the number of colours in each gradient. The default of 8 is enough for
    // a tint, and a derived fixture passes less to test the short case.
    explicit MakeUpMenuTest(int in_gradientWidth = 8) {
        engine::testing::TestWorld& world = m_world.World();
        world.WriteData("CustomisableTexture/gradients_tex.bytes", EncodePattern(in_gradientWidth, 8));
        world.WriteData("CustomisableTexture/gradients.json", R"({"Palettes": {
            "Lips": ["LipstickCherry", "LipstickBerry", "LipstickCoral", "LipstickRose", "LipstickPeach"]}, "Gradients": [
            {"Name": "LipstickCherry", "Row": 0}, {"Name": "LipstickBerry", "Row": 1}, {"Name": "LipstickCoral", "Row": 2},
            {"Name": "LipstickRose", "Row": 3}, {"Name": "LipstickPeach", "Row": 4}]})");
        // One lock of each kind: Berry is locked without video or price, Coral is listed but open,
        // Rose needs a video and Peach costs 10. Cherry is left out of the list, which makes it
        // the colour without a lock.
        world.WriteData("Metadata/Locks.json", R"([
            {"Name": "LipstickBerry", "Locked": true}, {"Name": "LipstickCoral", "Locked": false},
            {"Name": "LipstickRose", "Locked": true, "RewardVideo": true}, {"Name": "LipstickPeach", "Locked": true, "Cost": 10},
            {"Name": "shadow_event", "Locked": true}, {"Name": "star", "Locked": true, "RewardVideo": true}])");
        // The promotion that is active today, or one made active for the test.
        ThemeBank& themes = ThemeBank::GetInstance();
        // The bank works with the real day, so a promotion already active could outrank one added
        // here. Its name is therefore taken over if there is one. Otherwise a promotion is added
        // with a range wide enough to cover the day the test runs.
        if (!themes.TryGetPriorityActivePromotion(m_promoted)) {
            m_promoted = "party";
            themes.AddPromotion(m_promoted, *ThemeBank::ParseDate("2000-01-01"), *ThemeBank::ParseDate("2100-01-01"));
        }
        // The promotion's name is spliced into the JSON, so m_promoted has to be settled before
        // this write.
        world.WriteData("MakeUp/MakeUpBank.json", R"({
            "shadow_a": {"Category": "EyeShadow", "IconKey": "icon_a"},
            "shadow_promoted": {"Category": "EyeShadow", "ThemeKey": ")" + m_promoted + R"("},
            "shadow_spring": {"Category": "EyeShadow", "ThemeKey": "no_such_promotion"},
            "shadow_event": {"Category": "EyeShadow"},
            "lens_green": {"Category": "Contacts"},
            "lips_spots": {"Category": "Lipstick"}})");
        world.WriteData("MakeUp/MakeUpStickerBank.json", R"([{"Id": "star"}, {"Id": "heart", "ThemeKey": "no_such_promotion"}])");
    }
    // The map points into the given vector, so the caller must keep that vector alive and
    // unchanged. Passing the result of an entry function directly would leave the pointers
    // dangling, which is why the tests name their lists first. If an id occurs twice, the later
    // entry wins.
    static std::map<std::string, const MakeUpMenuEntry*> ById(const Entries& in_entries) {
        std::map<std::string, const MakeUpMenuEntry*> byId;
        for (const MakeUpMenuEntry& entry : in_entries) byId[entry.m_id] = &entry;
        return byId;
    }

    TextureServiceWorld m_world;
    std::string m_promoted;
};

// Event locks still locked are hidden, opened ones sort as 1; coin and video locks show with
// their type; a video lock joins the menu's temporary category.
TEST_F(MakeUpMenuTest, ColourButtonsFollowTheirLocksAndTintTheSwatch) {
    const Entries entries = MakeUpMenuEntries::ColourEntries(MakeUpMenuEntries::k_colourMenuPairings[0]);
    std::vector<std::string> ids;
    for (const MakeUpMenuEntry& entry : entries) ids.push_back(entry.m_id);
    // The list keeps the palette's order with Berry left out. It is not sorted yet: the sort types
    // in this order are 0, 1, 5, 2.
    EXPECT_EQ(ids, (std::vector<std::string>{"LipstickCherry", "LipstickCoral", "LipstickRose", "LipstickPeach"}));
    struct Case { const char* m_id; LT m_lock; int m_sort; };
    const Case k_cases[] = {{"LipstickCherry", LT::NONE, 0}, {"LipstickCoral", LT::GENERIC, 1}, {"LipstickRose", LT::REWARDVIDEO, 5},
                            {"LipstickPeach", LT::COST, 2}};
    const auto byId = ById(entries);
    for (const Case& c : k_cases) {
        const MakeUpMenuEntry& entry = *byId.at(c.m_id);
        EXPECT_EQ(entry.m_lockType, c.m_lock) << c.m_id;
        EXPECT_EQ(entry.m_sortType, c.m_sort) << c.m_id;
        EXPECT_EQ(entry.m_lockCategory, "Lipstick") << c.m_id;
        EXPECT_EQ(entry.m_activity, MakeUpActivityType::LIPSTICK_COLOUR) << c.m_id;
        EXPECT_EQ(entry.m_trackerName, std::string("UIMakeUpColourButton_") + c.m_id);
    }
    // Building the entries registers the temporary category in the LockBank, so this can be
    // checked only after ColourEntries has run. The coin lock gets none and answers with an empty
    // string.
    EXPECT_EQ(LockBank::GetInstance().GetTempCategory("LipstickRose"), "MakeUp_Lipstick");
    EXPECT_EQ(LockBank::GetInstance().GetTempCategory("LipstickPeach"), "");
    // Halfway between colours 4 and 5 (red 40 and 50).
    const MakeUpMenuEntry& cherry = *byId.at("LipstickCherry");
    ASSERT_TRUE(cherry.m_tint.has_value());
    // The tint runs from 0 to 1, so it is scaled back to 255 before comparing; 45 / 255 is about
    // 0.176. The tolerance leaves room for half a colour step.
    EXPECT_NEAR(cherry.m_tint->r * 255.0f, 45.0f, 0.5f);
    EXPECT_EQ(cherry.m_iconKey, "ui_lips_base");
    EXPECT_EQ(cherry.m_colourIconKey, "ui_lips");
}

TEST_F(MakeUpMenuTest, BankAndStickerButtonsRankThemesAndTakeTheirSounds) {
    const Entries shadowEntries = MakeUpMenuEntries::BankEntries(MakeUpMenuEntries::k_makeUpBankMenuPairings[0], Characters::MORVELLA);
    const auto shadows = ById(shadowEntries);
    // The bank holds four eye shadows, and the one with a closed event lock is dropped.
    EXPECT_EQ(shadows.size(), 3u);
    EXPECT_FALSE(shadows.contains("shadow_event"));
    EXPECT_EQ(shadows.at("shadow_a")->m_sortType, 0);
    EXPECT_EQ(shadows.at("shadow_a")->m_iconKey, "icon_a");
    EXPECT_EQ(shadows.at("shadow_a")->m_trackerName, "UIMakeUpSelectButton_shadow_a");
    // A theme raises the sort type: 0 without one, 2 when its promotion is not active, 6 when it
    // is the active one.
    EXPECT_EQ(shadows.at("shadow_promoted")->m_sortType, 6);
    EXPECT_EQ(shadows.at("shadow_spring")->m_sortType, 2);

    const Entries lenses = MakeUpMenuEntries::BankEntries(MakeUpMenuEntries::k_makeUpBankMenuPairings[3], Characters::MORVELLA);
    // A size of one also proves the category filter, since the bank holds six items in three
    // categories.
    ASSERT_EQ(lenses.size(), 1u);
    EXPECT_EQ(lenses[0].m_clickSound, "SFX_Tool_Use_CONTACTS");
    const Entries patterns = MakeUpMenuEntries::BankEntries(MakeUpMenuEntries::k_makeUpBankMenuPairings[4], Characters::MORVELLA);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].m_activity, MakeUpActivityType::LIPSTICK_PATTERN);
    EXPECT_EQ(patterns[0].m_lockCategory, "Lipstick");  // one menu with the lip colours

    const Entries stickerEntries = MakeUpMenuEntries::StickerEntries(MakeUpMenuEntries::k_stickerMenuPairings[0]);
    const auto stickers = ById(stickerEntries);
    const MakeUpMenuEntry& star = *stickers.at("star");
    EXPECT_EQ(star.m_lockCategory, "MakeUpStickers");
    EXPECT_EQ(LockBank::GetInstance().GetTempCategory("star"), "MakeUp_Stickers");
    EXPECT_EQ(star.m_clickSound, "SFX_Tool_Use_STICKERS");
    EXPECT_EQ(star.m_trackerName, "UIMakeUpStickerButton_star");
    // Without an IconKey the id itself serves as the icon, unlike shadow_a above, which names its
    // own.
    EXPECT_EQ(star.m_iconKey, "star");
    EXPECT_EQ(stickers.at("heart")->m_sortType, 2);

    using FP = MakeUpMenuEntries::FilterPolicy;
    // The policy compares the character named in the id with the current one. The same id is
    // refused here and passes below under NONE.
    EXPECT_FALSE(MakeUpMenuEntries::FilterAllow(FP::REMOVE_OTHER_CHARS, "zenobe_lash", Characters::MORVELLA));
    EXPECT_TRUE(MakeUpMenuEntries::FilterAllow(FP::REMOVE_OTHER_CHARS, "morvella_lash", Characters::MORVELLA));
    EXPECT_TRUE(MakeUpMenuEntries::FilterAllow(FP::NONE, "zenobe_lash", Characters::MORVELLA));
}

class MakeUpShortGradientTest : public MakeUpMenuTest {
protected:
    MakeUpShortGradientTest() : MakeUpMenuTest(4) {}
};

// A gradient of fewer than six colours leaves its swatch untinted, and says so.
TEST_F(MakeUpShortGradientTest, ShortGradientsLeaveTheSwatchUntinted) {
    engine::ScopedLogCapture log;
    const Entries entries = MakeUpMenuEntries::ColourEntries(MakeUpMenuEntries::k_colourMenuPairings[0]);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (const MakeUpMenuEntry& entry : entries) EXPECT_FALSE(entry.m_tint.has_value()) << entry.m_id;
    EXPECT_TRUE(log.Contains("gradient 'LipstickCherry' has 4 colours, fewer than 6; its swatch stays untinted", engine::LogLevel::WARNING));
}

// The first make-up tutorial points at a button of the opening tab: an eye shadow of the bank.
TEST(MakeUpTutorialContentTests, TheFirstItemTutorialTracksARealButton) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    // A missing variable fails the test instead of skipping it, so a wrong setup is noticed.
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    std::ifstream tutorials(std::string(data) + "/Tutorial/Tutorials.json");
    std::ifstream bank(std::string(data) + "/MakeUp/MakeUpBank.json");
    // A file that cannot be opened gives an empty text, and the searches below then fail the test.
    const std::string text{std::istreambuf_iterator<char>(tutorials), std::istreambuf_iterator<char>()};
    const std::string bankText{std::istreambuf_iterator<char>(bank), std::istreambuf_iterator<char>()};
    const std::string prefix = std::string(MakeUpMenuEntries::k_selectTrackerPrefix);
    const std::size_t row = text.find("\"MakeUpFirstItem\"");
    ASSERT_NE(row, std::string::npos);
    // This is a plain text search, not a JSON parse, so the key's spelling and the single space
    // after the colon have to match the file. The search starts at the tutorial's name to pass
    // over trackers of earlier rows.
    const std::size_t tracker = text.find("\"PointerTracker\": \"", row);
    ASSERT_NE(tracker, std::string::npos);
    const std::size_t start = tracker + std::string("\"PointerTracker\": \"").size();
    // Takes what stands between the opening quote at start and the next quote.
    const std::string name = text.substr(start, text.find('"', start) - start);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix. If the prefix is UIMakeUpSelectButton_, the name UIMakeUpSelectButton_shadow_a
    // leaves the id shadow_a.
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    const std::string id = name.substr(prefix.size());
    const std::size_t item = bankText.find("\"" + id + "\"");
    ASSERT_NE(item, std::string::npos) << id << " is no make-up item";
    const std::size_t category = bankText.find("\"Category\"", item);
    ASSERT_NE(category, std::string::npos);
    // 40 characters are enough to hold the key and its value: "Category": "EyeShadow" takes 23.
    // The comparison is case-sensitive.
    const std::string upper = bankText.substr(category, 40);
    EXPECT_NE(upper.find("EyeShadow"), std::string::npos) << id << " is no eye shadow: " << upper;
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// The menus and tabs of the scene, cut down to four menus, and button templates that carry
// only what the menus set.
class UIMakeUpTest : public MakeUpMenuTest {
protected:
    // The base constructor has already written banks and locks. The component types must be
    // registered before Instantiate, because the prefabs refer to them by name.
    UIMakeUpTest() {
        engine::testing::TestWorld& world = m_world.World();
        RegisterFlowComponents(world->GetComponentRegistry());
        RegisterProgressComponents(world->GetComponentRegistry());
        InstallMakeUp(world.GetWorld());
        const char* k_button = R"({"name": "Button", "components": [{"type": "FAMakeUpApply"}, {"type": "UINavigationElement"},
            {"type": "InterleaverSortType"}, {"type": "SoundComponent"}], "children": [{"name": "Colour", "components": [{"type": "Image"}]}]})";
        for (const char* name : {"Colour", "Select", "Sticker"}) world.WriteData(std::string("Prefabs/UI/UIMakeUp") + name + "Button.json", k_button);
        // The eraser differs from the other buttons: its navigation element sits on a child, not
        // on the root.
        world.WriteData("Prefabs/UI/UIMakeUpEraseButton.json", R"({"name": "Eraser", "components": [{"type": "FAMakeUpApply"},
            {"type": "SoundComponent"}], "children": [{"name": "Button", "components": [{"type": "UINavigationElement"}]}]})");
        std::string menus;
        std::string tabs;
        // Both lists grow in one pass, so each menu has a tab of the same name. The comma is put
        // before an item and left out for the first, which keeps the JSON valid.
        for (const char* name : {"EyeShadow", "Lipstick", "Contacts", "Stickers"}) {
            menus += std::string(menus.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "children": [{"name": "SubMenu", "components": [
                {"type": "UINavigationManager", "m_autoInit": false, "m_selectFirstOnStart": false}, {"type": "UIScrollViewStartScroll"}]}]})";
            tabs += std::string(tabs.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "components": [{"type": "UINavigationElement"}]})";
        }
        world.WriteData("Prefabs/UI/TestMakeUpUI.json", R"({"name": "UIMakeUp", "components": [{"type": "UIMakeUp"}], "children": [
            {"name": "Container", "children": [{"name": "MakeUpMenus", "children": [)" + menus + R"(]},
                {"name": "MakeUpNavigation", "components": [{"type": "UINavigationManager", "m_selectFirstOnStart": false}],
                 "children": [)" + tabs + "]}]}]}");
        engine::SceneObject* object = world->Instantiate("Prefabs/UI/TestMakeUpUI");
        EXPECT_NE(object, nullptr);
        // A constructor cannot use a fatal assertion, so a failed load leaves m_ui null and each
        // test asserts on it first.
        m_ui = object != nullptr ? object->GetComponent<UIMakeUp>() : nullptr;
    }
    // Needs BuildMenus to have run, because the fallback takes the first button of the list. A
    // reference has to be returned even when nothing matches, so the failure is recorded and the
    // test goes on with that button.
    UINavigationElement& Element(const std::string& in_id, MakeUpActivityType in_type) {
        for (const UIMakeUp::SelectedPairing& pairing : m_ui->GetSelectElements()) {
            if (pairing.m_makeUpId == in_id && pairing.m_activityType == in_type) return *pairing.m_navElement.Get();
        }
        ADD_FAILURE() << "no button for " << in_id;
        return *m_ui->GetSelectElements().front().m_navElement.Get();
    }
    static void Tap(UINavigationElement& io_element) { io_element.GetManager()->Select(&io_element, UISelectionType::MANUAL, true); }

    // As a member it is constructed before the constructor body runs, so it also catches what is
    // logged while the prefab is instantiated.
    engine::ScopedLogCapture m_log;  // the cut-down scene's missing menus and scroll views
    UIMakeUp* m_ui = nullptr;
};

TEST_F(UIMakeUpTest, TheLipstickMenuIsOneGroupAndTheSelectionAnswersTheModes) {
    ASSERT_NE(m_ui, nullptr);
    m_ui->Init(Characters::MORVELLA);
    m_ui->BuildMenus();
    EXPECT_TRUE(m_log.Contains("menu 'Eyebrows' or its 'SubMenu' is missing; it gets no buttons", engine::LogLevel::WARNING));
    using Type = MakeUpActivityType;
    // Before the first tap no button is selected, so the answer is empty and not some default
    // item.
    EXPECT_FALSE(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_COLOUR).has_value());

    Tap(Element("LipstickCoral", Type::LIPSTICK_COLOUR));
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_COLOUR), "LipstickCoral");
    // Colours, patterns and the eraser share one selection, so choosing a pattern clears the
    // colour. The answer is given only for the activity of the selected button: asking for the
    // other one yields nothing.
    Tap(Element("lips_spots", Type::LIPSTICK_PATTERN));
    EXPECT_FALSE(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_COLOUR).has_value());
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_PATTERN), "lips_spots");
    Tap(Element("Eraser", Type::LIPSTICK_COLOUR));
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_COLOUR), "Eraser");
    EXPECT_FALSE(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_PATTERN).has_value());

    // Lenses follow the character; painted choices stay.
    m_ui->SelectItems({"lens_green"});
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByActivity(Type::CONTACTS), "lens_green");
    // An empty list deselects the lens but leaves the eraser chosen earlier in the lipstick menu.
    m_ui->SelectItems({});
    EXPECT_FALSE(m_ui->FilterFirstSelectedItemsByActivity(Type::CONTACTS).has_value());
    EXPECT_EQ(m_ui->FilterFirstSelectedItemsByActivity(Type::LIPSTICK_COLOUR), "Eraser");

    // The promoted eye shadow leads its list; the swatch takes the gradient's tint.
    engine::SceneObject& shadows = *Element("shadow_a", Type::EYESHADOW).GetObject().GetParent();
    // The bank lists shadow_a first, so finding the promoted one at child 0 shows that the buttons
    // were reordered.
    EXPECT_EQ(shadows.GetChild(0).GetComponent<InterleaverSortType>()->Identifier, "shadow_promoted");
    const engine::SceneObject& cherry = Element("LipstickCherry", Type::LIPSTICK_COLOUR).GetObject();
    EXPECT_NEAR(cherry.GetTransform().Find("Colour")->GetObject().GetComponent<engine::Image>()->GetColor().r * 255.0f, 45.0f, 0.5f);
    EXPECT_EQ(cherry.GetComponent<FAMakeUpApply>()->m_id, "LipstickCherry");
}

TEST_F(UIMakeUpTest, TabsIgnoreTapsWhileAFingerPaints) {
    ASSERT_NE(m_ui, nullptr);
    m_ui->BuildMenus();
    // Child 0 is the Container of the prefab, which holds the menus and the tab bar.
    engine::SceneObject& navigation = m_ui->GetObject().GetChild(0).GetTransform().Find("MakeUpNavigation")->GetObject();
    UINavigationElement& lipstick = *navigation.GetTransform().Find("Lipstick")->GetObject().GetComponent<UINavigationElement>();
    m_ui->EnableActivityNavigation(false);
    Tap(lipstick);
    EXPECT_FALSE(lipstick.IsSelected());
    m_ui->EnableActivityNavigation(true);
    // The same tap is repeated once navigation is back on, which shows that the switch blocked the
    // first one and not the tab itself.
    Tap(lipstick);
    EXPECT_TRUE(lipstick.IsSelected());
}

} // namespace
} // namespace game::testing
