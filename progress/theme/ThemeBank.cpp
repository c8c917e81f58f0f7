/*
 * Keeps an ordered list of themes, each with its date ranges, and answers which are active today.
 * Text dates are parsed and checked before they enter the list, and lookups compare the ranges
 * with a local calendar day taken from the world's clock. The list is filled when the bank is
 * created, so callers go through GetInstance.
 */
#include "progress/theme/ThemeBank.h"


#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/RunInstance.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace game {

namespace {

// Reads exactly in_length digits at in_text[in_at].
bool ReadNumber(std::string_view in_text, std::size_t in_at, std::size_t in_length, int& out_value) {
    const char* first = in_text.data() + in_at;
    const char* last = first + in_length;
    auto [end, error] = std::from_chars(first, last, out_value);
    // from_chars accepts a leading minus and stops at the first non-digit, so "-123" and "20x8"
    // are both refused here.
    return error == std::errc() && end == last && first[0] != '-' && first[0] != '+';
}
} // namespace

bool ThemeBank::ThemeInfo::IsActiveOn(std::chrono::year_month_day in_today) const {
    const std::chrono::sys_days today{in_today};
    // With an end of 2019-01-10, the 9th is still active and the 10th is not; equal start and end
    // dates are never active.
    return std::chrono::sys_days{m_startDate} <= today && today < std::chrono::sys_days{m_endDate};
}

ThemeBank& ThemeBank::GetInstance() {
    if (ThemeBank* existing = FindRunInstance<ThemeBank>()) return *existing;
    ThemeBank& bank = CreateRunInstance<ThemeBank>();
    // Filling appends, so it belongs only to the call that creates the bank; running it again
    // would list each span twice.
    bank.CreatePromotions();
    return bank;
}

void ThemeBank::ResetInstance() { ResetRunInstance<ThemeBank>(); }

void ThemeBank::CreatePromotions() {
    struct Promotion { const char* m_name; const char* m_start; const char* m_end; };
    constexpr Promotion k_promotions[] = {{"xmas", "2018-12-10", "2019-01-10"}};
    for (const Promotion& promotion : k_promotions) {
        const auto start = ParseDate(promotion.m_start);
        const auto end = ParseDate(promotion.m_end);
        if (!start || !end) {
            engine::Log::Error("ThemeBank::CreatePromotions", "bad date in theme '{}'; theme skipped", promotion.m_name);
            continue;
        }
        AddPromotion(promotion.m_name, *start, *end);
    }
}

void ThemeBank::AddPromotion(std::string_view in_name, std::chrono::year_month_day in_start, std::chrono::year_month_day in_end) {
    // A linear search over a vector keeps insertion order, which TryGetPriorityActivePromotion
    // relies on as the priority.
    auto theme = std::find_if(m_promotions.begin(), m_promotions.end(), [&](const auto& in_entry) { return in_entry.first == in_name; });
    if (theme == m_promotions.end()) theme = m_promotions.insert(m_promotions.end(), {std::string(in_name), {}});
    theme->second.push_back({std::string(in_name), in_start, in_end});
}

bool ThemeBank::IsThemeActive(std::string_view in_name) const {
    const std::chrono::year_month_day today = GetToday();
    for (const auto& [name, ranges] : m_promotions) {
        if (name != in_name) continue;
        for (const ThemeInfo& range : ranges) {
            if (range.IsActiveOn(today)) return true;
        }
    }
    return false;
}

bool ThemeBank::TryGetPriorityActivePromotion(std::string& out_name) const {
    // Read once, so every range is compared with the same day even if midnight passes during the
    // loop.
    const std::chrono::year_month_day today = GetToday();
    for (const auto& [name, ranges] : m_promotions) {
        for (const ThemeInfo& range : ranges) {
            if (!range.IsActiveOn(today)) continue;
            out_name = range.Name;
            return true;
        }
    }
    out_name.clear();
    return false;
}

std::chrono::year_month_day ThemeBank::GetToday() {
    engine::World* world = engine::World::Current();
    const auto now = world != nullptr ? world->GetClock().GetUtcNow() : std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);  // the device's own calendar day, as the player sees it
    // tm_year counts from 1900 and tm_mon from 0: December 2018 arrives as 118 and 11.
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::optional<std::chrono::year_month_day> ThemeBank::ParseDate(std::string_view in_text) {
    int year = 0, month = 0, day = 0;
    // The length test must stay first: it keeps the indexing and the ReadNumber calls within the
    // text.
    if (in_text.size() != 10 || in_text[4] != '-' || in_text[7] != '-' || !ReadNumber(in_text, 0, 4, year) ||
        !ReadNumber(in_text, 5, 2, month) || !ReadNumber(in_text, 8, 2, day)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Catches well-formed text that names no real day, such as "2019-02-30".
    if (!date.ok()) return std::nullopt;
    return date;
}

} // namespace game
