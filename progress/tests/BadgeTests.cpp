// New-item marks and item pictures: which items show the mark, a press that forgets it for good,
// the unlockable-item picture with and without its swatch, and event rewards whose colours or
// items are missing.

#include "progress/ProgressComponents.h"
#include "progress/badges/GraphicProviders.h"
#include "progress/badges/NewItemBadges.h"
#include "progress/badges/RewardGraphicSources.h"
#include "progress/badges/UIRewardGraphic.h"
#include "progress/banks/EventRewardMetadata.h"
#include "progress/locks/UILockedButtonStatusController.h"
#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Preferences.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tests/SkeletonTestData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "flow/FlowRegistration.h"
#include "flow/Interleaver.h"
#include "framework/FrameworkComponents.h"

namespace game::testing {
namespace {

// Fixture for the badge and reward graphic tests. The constructor registers the component types
// before it writes the prefab, and tests then build their own objects. m_log is a member, so it
// already captures while the constructor body runs and holds what any later step logs.
class BadgeTest : public ProgressTest {
protected:
    BadgeTest() {
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        RegisterProgressComponents(registry);
        // Two children, Icon first and Colour second. The swatch test relies on these names and on
        // this order: it checks that the swatch is removed in one case and moved in front of Icon
        // in the other.
        m_world.WriteData("Prefabs/UI/UIUnlockableItem.json", R"({"name": "UIUnlockableItem", "rect": true, "children": [
          {"name": "Icon", "rect": true, "components": [{"type": "Image"}, {"type": "UISpriteSetter", "m_allowEmptySettings": true}]},
          {"name": "Colour", "rect": true, "components": [{"type": "Image"}, {"type": "UISpriteSetter", "m_allowEmptySettings": true}]}]})");
    }

    // An item button with its mark; the badge component of type T reads the lock name in_name.
    template <class T> T& MakeBadge(const std::string& in_name) {
        // The object name carries in_name only to tell the items apart; the name a badge acts on
        // is set in the branches below.
        engine::SceneObject& button = m_world->CreateObject("Item_" + in_name, nullptr, true);
        button.AddComponent<engine::Button>();
        T* badge = button.AddComponent<T>();
        badge->Badge = &m_world->CreateObject("Mark", &button, true);
        // Each badge type gets its name by a different route: NewItemBadge through the lock name
        // of a status controller, NewItemBadgeOther through the Identifier of a sort element, and
        // the remaining type through a plain string. Only this first branch sets ItemButton; the
        // others leave it to the badge itself.
        if constexpr (std::is_same_v<T, NewItemBadge>) {
            auto* status = button.AddComponent<UILockedButtonStatusController>();
            status->m_lockName = in_name;
            badge->LockStatus = status;
            badge->ItemButton = button.GetComponent<engine::Button>();
        } else if constexpr (std::is_same_v<T, NewItemBadgeOther>) {
            auto* element = button.AddComponent<InterleaverSortType>();
            element->Identifier = in_name;
            badge->Id = element;
        } else {
            badge->Id = in_name;
        }
        return *badge;
    }
    // Reads the mark's own active flag, so the state of its parent button has no influence on the
    // result.
    static bool Shows(const NewBadgeBase& in_badge) { return in_badge.Badge->IsActiveSelf(); }
    // Goes through ItemButton, which MakeBadge fills for one type only, so call it after a Step,
    // as the tests do.
    static void Press(NewBadgeBase& in_badge) { in_badge.ItemButton->GetOnClick().Invoke(); }

    engine::ScopedLogCapture m_log;
};

TEST_F(BadgeTest, OnlyListedItemsShowTheMarkAndAPressForgetsItForGood) {
    NewItemBadge& listed = MakeBadge<NewItemBadge>("xmas_ring_1");
    NewItemBadge& unlisted = MakeBadge<NewItemBadge>("ring_plain");
    NewItemBadgeOther& listedOther = MakeBadge<NewItemBadgeOther>("pattern_xmas_02");
    // Differs from its listed counterpart by a single character, which proves that names are
    // compared exactly and not by a loose match.
    NewItemBadgeOther& nearMiss = MakeBadge<NewItemBadgeOther>("xmas_hair_access1");  // the listed name has a space
    NewBadgeSingle& single = MakeBadge<NewBadgeSingle>("LobbyShop");
    NewBadgeSingle& event = MakeBadge<NewBadgeSingle>(NewBadgeSingle::k_mainMenuEventId);
    // Marks are read only after a frame has run, when the badges have had the chance to look up
    // their names.
    m_world.Step();
    struct Case { const NewBadgeBase* m_badge; bool m_shows; const char* m_name; };
    const Case k_before[] = {{&listed, true, "listed"},       {&unlisted, false, "unlisted"}, {&listedOther, true, "listed other"},
                             {&nearMiss, false, "near miss"}, {&single, true, "single"},      {&event, true, "event"}};
    for (const Case& c : k_before) EXPECT_EQ(Shows(*c.m_badge), c.m_shows) << c.m_name;

    // Presses just the four badges whose mark is showing; the two hidden ones have nothing to
    // forget.
    for (NewBadgeBase* badge : std::initializer_list<NewBadgeBase*>{&listed, &listedOther, &single, &event}) Press(*badge);
    EXPECT_FALSE(Shows(listed));
    EXPECT_FALSE(Shows(listedOther));
    EXPECT_FALSE(Shows(single));
    // The event badge is the exception: a press leaves its mark on, and the next check confirms
    // that no preference was written under its id either.
    EXPECT_TRUE(Shows(event)) << "the event's mark is stored by the event itself";
    EXPECT_FALSE(m_world->GetPreferences().HasKey(NewBadgeSingle::k_mainMenuEventId));

    // A later run remembers the presses.
    m_world.Restart();
    RegisterProgressComponents(m_world->GetComponentRegistry());
    // Same names as in the first run, where both marks showed before the press. If they are hidden
    // now, that state must have come from what the press stored. The references from before
    // Restart are not used again.
    NewItemBadge& again = MakeBadge<NewItemBadge>("xmas_ring_1");
    NewBadgeSingle& singleAgain = MakeBadge<NewBadgeSingle>("LobbyShop");
    m_world.Step();
    EXPECT_FALSE(Shows(again));
    EXPECT_FALSE(Shows(singleAgain));
}

TEST_F(BadgeTest, RewardGraphicWithAndWithoutItsSwatch) {
    engine::RectTransform& container = dynamic_cast<engine::RectTransform&>(m_world->CreateObject("Box", nullptr, true).GetTransform());
    // Six entries, the fewest that reach indices 4 and 5, the two the swatch is tinted from. The
    // first four are zero, so a tint that drew on them would give a different colour.
    const std::vector<glm::vec4> gradient{glm::vec4(0), glm::vec4(0), glm::vec4(0), glm::vec4(0), {1, 0, 0, 1}, {0, 0, 1, 1}};

    UIRewardGraphic plain("Icon_Ring", "GUIRings", false);
    engine::SceneObject& alone = plain.CreateGraphic(container)->GetObject();
    m_world.Step();  // the swatch goes at the end of the frame
    // This count holds only after the Step above; the prefab starts with two children.
    ASSERT_EQ(alone.GetChildCount(), 1u);
    EXPECT_EQ(alone.GetChild(0).GetName(), "Icon");

    UIRewardGraphic tinted("Icon_Polish", "GUINails", true);
    // Must come before CreateGraphic, which builds the swatch from the gradient it finds. No Step
    // is needed afterwards, since here neither child is to be removed.
    ASSERT_TRUE(tinted.SetColorGradient("Polish_Colour", "GUINails", gradient));
    engine::SceneObject& both = tinted.CreateGraphic(container)->GetObject();
    ASSERT_EQ(both.GetChildCount(), 2u);
    EXPECT_EQ(both.GetChild(0).GetName(), "Colour") << "a colour background is drawn behind the icon";
    // Halfway between entry 4, red (1, 0, 0, 1), and entry 5, blue (0, 0, 1, 1): each channel is
    // averaged, giving (0.5, 0, 0.5, 1).
    EXPECT_EQ(both.GetChild(0).GetComponent<engine::Image>()->GetColor(), glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
}

TEST_F(BadgeTest, ARigFigureFitsItsContainerKeepingItsProportions) {
    engine::SceneObject& box = m_world->CreateObject("Box", nullptr, true);
    auto& container = dynamic_cast<engine::RectTransform&>(box.GetTransform());
    container.SetSizeDelta({300.0f, 300.0f});
    RigGraphicProvider* provider = box.AddComponent<RigGraphicProvider>();
    // Asked before the asset is assigned, so this covers the empty provider; the same provider
    // must then work once it has data.
    EXPECT_EQ(provider->CreateGraphic(container), nullptr) << "no skeleton data, no figure";
    provider->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
    engine::RectTransform* figure = provider->CreateGraphic(container);
    ASSERT_NE(figure, nullptr);
    const glm::vec2 size = figure->GetSizeDelta();
    // Both sides must be positive, or the scale check below would say nothing about the fit.
    ASSERT_GT(size.x, 0.0f);
    ASSERT_GT(size.y, 0.0f);
    const auto* graphic = figure->GetObject().GetComponent<engine::SkeletonGraphic>();
    // The figure keeps the size of its mesh bounds, and fitting is done by scale alone.
    EXPECT_EQ(size, graphic->GetMeshMax() - graphic->GetMeshMin());
    // The longer side meets the container's.
    const float scale = figure->GetLocalScale().x;
    // For example, a mesh of 100 by 200 needs a scale of 1.5 and ends up 150 by 300 in this square
    // box.
    EXPECT_FLOAT_EQ(std::max(size.x, size.y) * scale, 300.0f);
    // One factor for x and y keeps the proportions; z stays at 1.
    EXPECT_EQ(figure->GetLocalScale(), glm::vec3(scale, scale, 1.0f));
}

TEST_F(BadgeTest, RewardsWithoutTheirColourOrItemAreMarkedInvalid) {
    RewardGraphicSources& sources = m_world->GetContext().Get<RewardGraphicSources>();
    // Short and Full are both found, but Short has 3 colours and so lacks indices 4 and 5, while
    // Full has 8. Any other name is not found at all, which gives three distinct outcomes to test.
    sources.m_gradientColours = [](const std::string& in_name, std::vector<glm::vec4>& out_colours) {
        if (in_name == "Short") out_colours.assign(3, glm::vec4(1.0f));
        if (in_name == "Full") out_colours.assign(8, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
        return in_name == "Short" || in_name == "Full";
    };
    // A single item has its own icon. Other lips items must fall back on a colour pairing and a
    // gradient.
    sources.m_makeUpIconKey = [](const std::string& in_item) -> std::optional<std::string> {
        return in_item == "lips_gloss" ? std::optional<std::string>("icon_gloss") : std::nullopt;
    };
    // Lipstick is the one pairing known here, so the brows row fails even though its gradient is
    // complete.
    sources.m_colourPairing = [](const std::string& in_name) -> std::optional<RewardGraphicSources::ColourPairing> {
        if (in_name == "Lipstick") return RewardGraphicSources::ColourPairing{"ui_lips_base", "ui_lips"};
        return std::nullopt;
    };
    engine::RectTransform& container = dynamic_cast<engine::RectTransform&>(m_world->CreateObject("Box", nullptr, true).GetTransform());
    using Type = EventRewardMetadata::EventRewardType;
    struct Case { Type m_type; const char* m_name; const char* m_variant; const char* m_atlas; bool m_graphic; bool m_invalid; };
    // The last two columns vary separately: a graphic that is also invalid is a placeholder, and
    // some types give no graphic at all. Nail polish finds its gradient by item name, so Full is
    // valid with an empty variant. Lips find theirs by variant, unless the item has its own icon,
    // as lips_gloss does.
    const Case k_cases[] = {
        {Type::GENERIC, "a", "", "GUIRings", true, false},      {Type::GENERIC, "b", "", "", true, true},  // placeholder
        {Type::NAILS_POLISH, "Full", "", "", true, false},      {Type::NAILS_POLISH, "Short", "", "", true, true},
        {Type::NAILS_POLISH, "Nowhere", "", "", true, true},    {Type::LIPS, "lips_gloss", "", "", true, false},
        {Type::LIPS, "lips_other", "Full", "", true, false},    {Type::LIPS, "lips_other", "Short", "", true, true},
        {Type::BROWS, "brows", "Full", "", true, true},  // no "Eyebrows" pairing: placeholder
        {Type::MAKEUP, "nothing", "", "", false, true},         {Type::CLOTHING, "dress", "", "", false, true},
        {Type::COLORBOTTLE, "bottle", "Full", "", false, true}, {Type::SELFIE, "selfie", "", "", false, true},
    };
    for (const Case& c : k_cases) {
        EventRewardMetadata::EventRewardInfo info;
        info.Type = c.m_type;
        info.Name = c.m_name;
        info.TypeVarient = c.m_variant;
        info.ImageAtlas = c.m_atlas;
        info.ImageKey = "Icon_" + info.Name;
        // Starts at the opposite of the expected value, so a build that forgets to write the flag
        // fails in every row.
        info.invalidItem = !c.m_invalid;  // reset by every build
        EXPECT_EQ(info.CreateGraphic(container) != nullptr, c.m_graphic) << engine::EnumToName(c.m_type) << " " << c.m_name;
        EXPECT_EQ(info.invalidItem, c.m_invalid) << engine::EnumToName(c.m_type) << " " << c.m_name << " " << c.m_variant;
    }
    // A short gradient leaves the swatch out rather than tinting it with colours it lacks.
    EventRewardMetadata::EventRewardInfo lips;
    lips.TypeVarient = "Short";
    // The pairing exists and the gradient is found, so the missing colours are the only reason for
    // the swatch to be absent.
    const UIRewardGraphic graphic = lips.GetColouredMakeupGraphic("Lipstick");
    EXPECT_FALSE(graphic.GetColorImageKey().has_value());
    EXPECT_TRUE(m_log.Contains("has no colours 4 and 5"));
}

} // namespace
} // namespace game::testing
