#pragma once
// Records found by their `Name`, kept in insertion order (the order in which banks save them
// and hand out messages). Replacing a record keeps its place. Records live on the heap, so a
// pointer to one stays valid until that record is removed or replaced. Used inside progress/.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::detail {

template <class V> class NamedList {
public:
    V* Find(std::string_view in_name) {
        auto found = m_index.find(in_name);
        return found == m_index.end() ? nullptr : m_items[found->second].get();
    }
    const V* Find(std::string_view in_name) const {
        auto found = m_index.find(in_name);
        return found == m_index.end() ? nullptr : m_items[found->second].get();
    }
    bool Contains(std::string_view in_name) const { return m_index.contains(in_name); }

    // Adds the record, or replaces the one of the same name in its place.
    V& Put(V in_item) {
        auto found = m_index.find(std::string_view(in_item.Name));
        if (found != m_index.end()) {
            *m_items[found->second] = std::move(in_item);
            return *m_items[found->second];
        }
        m_index.emplace(in_item.Name, m_items.size());
        m_items.push_back(std::make_unique<V>(std::move(in_item)));
        return *m_items.back();
    }

    // Removes every record the predicate selects.
    void RemoveIf(const std::function<bool(const V&)>& in_remove) {
        std::erase_if(m_items, [&](const std::unique_ptr<V>& in_item) { return in_remove(*in_item); });
        m_index.clear();
        for (std::size_t i = 0; i < m_items.size(); ++i) m_index.emplace(m_items[i]->Name, i);
    }

    std::size_t Size() const { return m_items.size(); }
    // Iteration in insertion order over references.
    template <class F> void ForEach(F&& in_visit) {
        for (auto& item : m_items) in_visit(*item);
    }
    template <class F> void ForEach(F&& in_visit) const {
        for (const auto& item : m_items) in_visit(static_cast<const V&>(*item));
    }
    // Copies of every record, in order (for saving).
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(m_items.size());
        for (const auto& item : m_items) values.push_back(*item);
        return values;
    }

private:
    std::vector<std::unique_ptr<V>> m_items;
    std::map<std::string, std::size_t, std::less<>> m_index;
};

} // namespace game::detail
