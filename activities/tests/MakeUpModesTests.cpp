/*
 * Checks how MakeUpModes picks the mode for a make-up type, hands it taps and finger input, and
 * restores a choice after a modal. The modes are recorders that write their calls into one shared
 * log, so an expectation states both which mode was called and in what order. A fake menu supplies
 * the remembered items and notes what is asked of it. Steps within a test build on the state left
 * by earlier ones, and Take() empties the log so that the next expectation sees only newer calls.
 */
#include "activities/makeup/MakeUpModes.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using Type = MakeUpActivityType;
using Log = std::vector<std::string>;

// A mode that writes every call it gets into a shared log, as "<name> <call>".
class RecordingActivity final : public IMakeUpActivity {
public:
    // The log is held by reference, so it must outlive the mode; the name is what tells the modes
    // apart in it.
    RecordingActivity(std::string in_name, std::vector<Type> in_types, Log& io_log)
        : m_name(std::move(in_name)), m_types(std::move(in_types)), m_log(io_log) {}
    bool SupportsActivityType(Type in_type) const override { return std::find(m_types.begin(), m_types.end(), in_type) != m_types.end(); }
    void OnStart() override { Write("start"); }
    // The lock type is left out of the entry. The automatic flag separates a restored choice,
    // "select Pink auto", from a tap, "select Gold".
    void OnItemSelected(const std::string& in_id, LockBank::LockType, bool in_automatic) override {
        Write("select " + in_id + (in_automatic ? " auto" : ""));
    }
    void OnUpdate() override { Write("update"); }
    void OnStop() override { Write("stop"); }
    void OnInputDown(glm::vec2) override { Write("down"); }
    void OnInputDragged(glm::vec2) override { Write("drag"); }
    void OnInputUp() override { Write("up"); }

private:
    void Write(const std::string& in_call) { m_log.push_back(m_name + " " + in_call); }
    std::string m_name;
    std::vector<Type> m_types;
    Log& m_log;
};

struct FakeMenus final : IMakeUpMenus {
    std::optional<std::string> FilterFirstSelectedItemsByActivity(Type in_type) const override {
        const auto found = m_selected.find(in_type);
        return found == m_selected.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void SelectItems(const std::vector<std::string>& in_active) override { m_selectedItems.push_back(in_active); }
    void EnableActivityNavigation(bool in_enabled) override { m_navigation = in_enabled; }
    bool TrySelectPreviousItemForTab() override {
        ++m_reverts;
        return false;
    }
    std::map<Type, std::string> m_selected;
    std::vector<std::vector<std::string>> m_selectedItems;
    bool m_navigation = true;
    int m_reverts = 0;
};

class MakeUpModesTest : public ::testing::Test {
protected:
    MakeUpModesTest() {
        // The lipstick colour mode is listed first, so the pattern needs a mode of its own.
        std::vector<std::unique_ptr<IMakeUpActivity>> activities;
        activities.push_back(std::make_unique<RecordingActivity>("shadow", std::vector<Type>{Type::EYESHADOW}, m_log));
        activities.push_back(std::make_unique<RecordingActivity>("colour", std::vector<Type>{Type::LIPSTICK_COLOUR}, m_log));
        activities.push_back(std::make_unique<RecordingActivity>("pattern", std::vector<Type>{Type::LIPSTICK_PATTERN}, m_log));
        // Two modes serve the pattern type, so which one gets a pattern item depends on the mode
        // that is current: with the lashes on, the item goes to them.
        activities.push_back(std::make_unique<RecordingActivity>("lashes", std::vector<Type>{Type::EYELASHES, Type::LIPSTICK_PATTERN}, m_log));
        m_modes = std::make_unique<MakeUpModes>(std::move(activities));
        m_modes->SetMenus([this]() -> IMakeUpMenus* { return &m_menus; });
    }
    Log Take() { return std::exchange(m_log, {}); }

    engine::testing::TestWorld m_world;
    Log m_log;
    FakeMenus m_menus;
    // Members are destroyed in reverse order, so the modes go first, while the log they write to
    // and the menus their callback returns still exist. Keep this declared after both.
    std::unique_ptr<MakeUpModes> m_modes;
};

// The first activation opens the eye shadow whatever is applied, with the applied lenses marked.
TEST_F(MakeUpModesTest, ItemsSwitchModesOnlyWhenTheTypeChanges) {
    m_modes->OnActivated({"lens_green"});
    EXPECT_EQ(m_menus.m_selectedItems, (std::vector<std::vector<std::string>>{{"lens_green"}}));
    EXPECT_EQ(Take(), (Log{"shadow start"}));

    EXPECT_EQ(m_modes->ApplyMakeUpItem(Type::EYESHADOW, "shadow_pink", LockBank::LockType::NONE), FlowActionResult::EXECUTED);
    EXPECT_EQ(Take(), (Log{"shadow select shadow_pink"}));

    // Another type in mid-stroke: the finger is lifted first, the remembered item comes back.
    m_menus.m_selected[Type::LIPSTICK_COLOUR] = "Pink";
    m_modes->OnInputDown({1.0f, 1.0f});
    EXPECT_FALSE(m_menus.m_navigation);
    m_modes->ApplyMakeUpItem(Type::LIPSTICK_COLOUR, "Gold", LockBank::LockType::NONE);
    EXPECT_EQ(Take(), (Log{"shadow down", "shadow up", "shadow stop", "colour start", "colour select Pink auto", "colour select Gold"}));
    EXPECT_FALSE(m_modes->IsInputDown());
    // The real lift arrives after the switch has already ended the stroke; the tabs must be
    // enabled once it has been handled.
    m_modes->OnInputUp();
    EXPECT_TRUE(m_menus.m_navigation);
}

TEST_F(MakeUpModesTest, TabsFollowTheLipstickRule) {
    m_modes->OnActivated({});
    struct Case { const char* m_message; FlowActionResult m_result; Type m_type; };
    const Case k_cases[] = {
        {"lipstick", FlowActionResult::EXECUTED, Type::LIPSTICK_COLOUR},
        {"unknown", FlowActionResult::NO_ACTION, Type::LIPSTICK_COLOUR},
        {"finish", FlowActionResult::NO_ACTION, Type::LIPSTICK_COLOUR},
    };
    // The cases share one object and run in order: "lipstick" moves from the eye shadow to the
    // colour mode, and the next two must leave that type as it is.
    for (const Case& c : k_cases) {
        EXPECT_EQ(m_modes->HandleTabMessage(c.m_message, {}), c.m_result) << c.m_message;
        EXPECT_EQ(m_modes->GetCurrentActivityType(), c.m_type) << c.m_message;
    }
    m_modes->ApplyMakeUpItem(Type::LIPSTICK_PATTERN, "lips_spots", LockBank::LockType::NONE);
    Take();
    m_modes->HandleTabMessage("lipstick", {"lens"});
    EXPECT_EQ(m_modes->GetCurrentActivityType(), Type::LIPSTICK_PATTERN);
    EXPECT_TRUE(Take().empty());  // the pattern mode stays on, untouched
    m_modes->HandleTabMessage("eyeshadow", {});
    EXPECT_EQ(m_modes->GetCurrentActivityType(), Type::EYESHADOW);
    // A mode serving the type already is kept: the lashes mode also serves the pattern here.
    m_modes->HandleTabMessage("eyelashes", {});
    Take();
    m_modes->ApplyMakeUpItem(Type::LIPSTICK_PATTERN, "lips_spots", LockBank::LockType::NONE);
    EXPECT_EQ(Take(), (Log{"lashes select lips_spots"}));
    // Parsing falls back to the eyelashes for an unknown name, whereas the tab message "unknown"
    // above changed nothing.
    EXPECT_EQ(MakeUpModes::ParseActivity("anything"), Type::EYELASHES);
}

// Back from a modal: a still locked choice is reverted in the menu, an unlocked one re-applied;
// a finger down when the modal came is lifted and the tabs work again.
TEST_F(MakeUpModesTest, ComingBackFromAModalRevertsALockedChoice) {
    // Only shadow_gold is locked; shadow_pink has no entry and counts as unlocked below.
    m_world.WriteData("Metadata/Locks.json", R"([{"Name": "shadow_gold", "Locked": true, "Type": "COST", "Cost": 50}])");
    m_modes->OnActivated({});
    m_modes->OnInputDown({1.0f, 1.0f});
    m_modes->OnBackgrounded();
    EXPECT_TRUE(m_menus.m_navigation);
    EXPECT_FALSE(m_modes->IsInputDown());
    Take();

    m_menus.m_selected[Type::EYESHADOW] = "shadow_gold";
    // The mode is already running, so this activation sends no second start. The locked choice
    // reaches the menu as a revert and the mode not at all.
    m_modes->OnActivated({});
    EXPECT_EQ(m_menus.m_reverts, 1);
    EXPECT_TRUE(Take().empty());
    m_menus.m_selected[Type::EYESHADOW] = "shadow_pink";
    m_modes->OnActivated({});
    EXPECT_EQ(Take(), (Log{"shadow select shadow_pink auto"}));
}

TEST_F(MakeUpModesTest, ATypeNoModeServesLeavesNoneCurrent) {
    m_modes->OnActivated({});
    m_modes->ChangeActivity(Type::STICKERS);
    EXPECT_EQ(m_modes->GetCurrentActivity(), nullptr);
    Take();
    // With no current mode, input and updates must still be accepted and reach none of the
    // recorders.
    m_modes->OnInputDown({0.0f, 0.0f});
    m_modes->OnInputDragged({0.0f, 0.0f});
    m_modes->OnInputUp();
    m_modes->Update();
    EXPECT_TRUE(Take().empty());
}

} // namespace
} // namespace game::testing
