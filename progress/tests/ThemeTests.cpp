/*
 * Moves the test world's clock to chosen days and checks what ThemeBank and the components built
 * on it answer for them. The bank holds named date ranges, and a theme is active while the clock's
 * day lies in one of its ranges. ThemeSpriteSetterOverride and ThemeInstantiator ask by theme
 * name, so their tests change only the date and look at the outcome. The date has to be set before
 * each question, since the answers follow the clock.
 */
#include "progress/theme/ThemeBank.h"
#include "progress/theme/ThemeInstantiator.h"
#include "progress/theme/ThemeSpriteSetterOverride.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <ctime>

namespace game::testing {
namespace {

using namespace std::chrono;

// A world whose clock reads noon, local time, of a given day.
class ThemeTest : public ::testing::Test {
protected:
    // The parsed date is dereferenced unchecked, so in_date must be a real day written as
    // YYYY-MM-DD.
    void SetToday(const char* in_date) {
        const year_month_day date = *ThemeBank::ParseDate(in_date);
        std::tm local{};
        // std::tm counts years from 1900 and months from 0: "2018-12-10" becomes 118, 11 and 10.
        local.tm_year = static_cast<int>(date.year()) - 1900;
        local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
        local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
        local.tm_hour = 12;
        // A negative value makes mktime work out for itself whether daylight saving applies on
        // that day. Starting from noon, a shift of an hour cannot move the clock to a neighbouring
        // day.
        local.tm_isdst = -1;
        m_world.GetClock().SetUtcStart(system_clock::from_time_t(std::mktime(&local)));
    }

    engine::testing::TestWorld m_world{0.0};
};

TEST_F(ThemeTest, ChristmasRunsFromItsStartDayUpToItsEndDay) {
    struct Case { const char* m_today; bool m_active; };
    // The start day counts and the end day does not: 10 December 2018 is in, 10 January 2019 is
    // out. The range crosses the new year, and the 2024 case shows that it belongs to one season
    // and does not come back yearly.
    const Case k_cases[] = {{"2018-12-09", false}, {"2018-12-10", true}, {"2018-12-31", true},
                            {"2019-01-09", true}, {"2019-01-10", false}, {"2024-12-20", false}};
    for (const Case& c : k_cases) {
        SetToday(c.m_today);
        EXPECT_EQ(ThemeBank::GetInstance().IsThemeActive("xmas"), c.m_active) << c.m_today;
        // Starts with a wrong value so that a call which returns false must still overwrite it; a
        // name left from an earlier query would fail the check below.
        std::string name = "stale";
        EXPECT_EQ(ThemeBank::GetInstance().TryGetPriorityActivePromotion(name), c.m_active) << c.m_today;
        EXPECT_EQ(name, c.m_active ? "xmas" : "") << c.m_today;
    }
    EXPECT_FALSE(ThemeBank::GetInstance().IsThemeActive("halloween"));
}

TEST_F(ThemeTest, ThemesKeepSeveralRangesAndAnswerInInsertionOrder) {
    SetToday("2020-06-15");
    ThemeBank& bank = ThemeBank::GetInstance();
    bank.AddPromotion("summer", *ThemeBank::ParseDate("2019-06-01"), *ThemeBank::ParseDate("2019-07-01"));
    EXPECT_FALSE(bank.IsThemeActive("summer"));
    // A second range under a known name is accepted, and one range that holds today is enough: 15
    // June 2020 is outside the 2019 range but inside this one.
    bank.AddPromotion("summer", *ThemeBank::ParseDate("2020-06-01"), *ThemeBank::ParseDate("2020-07-01"));
    bank.AddPromotion("beach", *ThemeBank::ParseDate("2020-06-10"), *ThemeBank::ParseDate("2020-06-20"));
    EXPECT_TRUE(bank.IsThemeActive("summer"));
    std::string name;
    // Both summer and beach are active on this day. The one added first wins, although beach has
    // the shorter range and the later start.
    EXPECT_TRUE(bank.TryGetPriorityActivePromotion(name));
    EXPECT_EQ(name, "summer");
}

TEST_F(ThemeTest, DatesAreReadStrictly) {
    EXPECT_EQ(ThemeBank::ParseDate("2018-12-10"), year_month_day(year{2018}, month{12}, day{10}));
    // Several of these are ten characters long, so a check of length alone would let them through:
    // the slashes, the day-first order, month 13 and the leading plus sign. 2019 is no leap year,
    // so its 29 February does not exist.
    for (const char* bad : {"2018-12-1", "2018/12/10", "18-12-2010", "2018-13-01", "2019-02-29", "2018-12-10x", "+018-12-10", ""}) {
        EXPECT_FALSE(ThemeBank::ParseDate(bad).has_value()) << bad;
    }
}

TEST_F(ThemeTest, SpriteOverrideReplacesOnlyWhatItHoldsWhileItsThemeIsActive) {
    engine::SceneObject& object = m_world->CreateObject("Tree");
    ThemeSpriteSetterOverride& themed = *object.AddComponent<ThemeSpriteSetterOverride>();
    themed.m_theme = "xmas";
    themed.m_atlas = "SalonXmas";

    struct Case { const char* m_today; const char* m_key; bool m_atlas; bool m_overridesKey; };
    // The last case keeps a key set but leaves the season, and then neither the atlas nor the key
    // is replaced.
    const Case k_cases[] = {{"2018-12-20", "", true, false}, {"2018-12-20", "tree_snow", true, true},
                            {"2019-03-01", "tree_snow", false, false}};
    for (const Case& c : k_cases) {
        SetToday(c.m_today);
        themed.m_key = c.m_key;
        EXPECT_EQ(themed.ShouldOverrideAtlas(), c.m_atlas) << c.m_today << " " << c.m_key;
        EXPECT_EQ(themed.ShouldOverrideKey(), c.m_overridesKey) << c.m_today << " " << c.m_key;
    }
    // The clock still stands in March here, so GetAtlas returns the stored name whatever the
    // season. Callers have to ask ShouldOverrideAtlas first.
    EXPECT_EQ(themed.GetAtlas(), "SalonXmas");
}

TEST_F(ThemeTest, InstantiatorShowsItsDecorationsOnlyInSeason) {
    m_world.WriteData("Prefabs/Snow.json", R"({"name": "Snow", "position": [0, 2, 0]})");
    engine::SceneObject& object = m_world->CreateObject("Window");
    ThemeInstantiator& snow = *object.AddComponent<ThemeInstantiator>();
    snow.Theme = "xmas";
    snow.m_template = "Prefabs/Snow";

    SetToday("2018-12-24");
    snow.Refresh();
    snow.Refresh();  // one copy only
    ASSERT_EQ(object.GetChildCount(), 1u);
    // The copy keeps the local position written in its prefab.
    EXPECT_EQ(object.GetChild(0).GetTransform().GetLocalPosition().y, 2.0f);

    SetToday("2019-02-01");
    // The season's end takes effect on a Refresh, which lets go of the copy made in December.
    snow.Refresh();
    EXPECT_FALSE(snow.m_instance);
}

} // namespace
} // namespace game::testing
