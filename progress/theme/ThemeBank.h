#pragma once
// The calendar of themes: named date spans (seasons) during which the game dresses up. A bank
// created by its first GetInstance() and kept for the run of its World. Main thread only.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class ThemeBank {
public:
    // One date range of a theme: active from its start day up to, not including, its end day.
    struct ThemeInfo {
        std::string Name;
        std::chrono::year_month_day m_startDate;
        std::chrono::year_month_day m_endDate;

        // Start <= today < end, today being the device's local date.
        bool IsActive() const { return IsActiveOn(GetToday()); }
        bool IsActiveOn(std::chrono::year_month_day in_today) const;
    };

    virtual ~ThemeBank() = default;

    static ThemeBank& GetInstance();
    static void ResetInstance();

    // Fills the calendar.
    virtual void CreatePromotions();
    // Appends a date range to the theme (a new theme gets a new list).
    void AddPromotion(std::string_view in_name, std::chrono::year_month_day in_start, std::chrono::year_month_day in_end);
    // False for a theme that does not exist.
    bool IsThemeActive(std::string_view in_name) const;
    // The first active date range, walking themes in insertion order; false and "" when none is.
    bool TryGetPriorityActivePromotion(std::string& out_name) const;

    // The local calendar date of the running World's clock (the machine's clock without one).
    static std::chrono::year_month_day GetToday();
    // "yyyy-MM-dd", read without regard to the locale; none for anything else.
    static std::optional<std::chrono::year_month_day> ParseDate(std::string_view in_text);

private:
    // Themes in insertion order, each with its date ranges in order.
    std::vector<std::pair<std::string, std::vector<ThemeInfo>>> m_promotions;
};

} // namespace game
