#pragma once
// What every bank of the activities shares: items by id in file order, and the category of an
// item parsed from its text (any case) and cached once it names a member. Main thread only.

#include "engine/serial/EnumNames.h"

#include <cctype>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Items by id, in the order they were added (the file's order). An id is added once.
template <class V> class BankItems {
public:
    using Entry = std::pair<std::string, V>;

    // The item, or null when the id is not in the bank.
    const V* Find(std::string_view in_id) const {
        auto found = m_index.find(in_id);
        return found == m_index.end() ? nullptr : &m_items[found->second].second;
    }
    bool Contains(std::string_view in_id) const { return m_index.contains(in_id); }
    // False (nothing changed) when the id is already there: the first one stays.
    bool Add(std::string in_id, V in_item) {
        if (m_index.contains(in_id)) return false;
        m_index.emplace(in_id, m_items.size());
        m_items.emplace_back(std::move(in_id), std::move(in_item));
        return true;
    }
    std::size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    // In file order; valid until the bank changes.
    typename std::vector<Entry>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Entry> m_items;
    std::map<std::string, std::size_t, std::less<>> m_index;
};

template <class E> concept BankCategory = engine::NamedEnum<E> && requires { E::COUNT; };

// The member that the upper-cased text names; COUNT (uncached, so the next call parses again)
// when it names none. io_cache holds COUNT until a parse succeeds.
template <BankCategory E> E ParseCategory(std::string_view in_text, E& io_cache) {
    if (io_cache != E::COUNT) return io_cache;
    std::string upper(in_text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::optional<E> parsed = engine::EnumFromName<E>(upper);
    if (parsed && *parsed != E::COUNT) io_cache = *parsed;
    return io_cache;
}

// The ids of every item under its GetCategory(), in file order.
template <BankCategory E, class V> std::map<E, std::vector<std::string>> GroupByCategory(const BankItems<V>& in_items) {
    std::map<E, std::vector<std::string>> grouped;
    for (const auto& [id, item] : in_items) grouped[item.GetCategory()].push_back(id);
    return grouped;
}

} // namespace game
