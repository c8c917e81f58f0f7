#include "engine/core/WorldContext.h"

#include <algorithm>
#include <atomic>

namespace engine {

std::size_t WorldContext::NextTypeId() {
    static std::atomic<std::size_t> s_next{0};
    return s_next++;
}

WorldContext::Entry& WorldContext::EntryFor(std::size_t in_id) {
    if (in_id >= m_entries.size()) m_entries.resize(in_id + 1);
    return m_entries[in_id];
}

void WorldContext::Drop(std::size_t in_id) {
    if (in_id >= m_entries.size()) return;
    Entry entry = std::exchange(m_entries[in_id], Entry{});
    if (entry.m_delete == nullptr) return;
    m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), in_id), m_owned.end());
    entry.m_delete(entry.m_object);
}

void WorldContext::Clear() {
    // A destructor may still look up (or even create) entries: take them one at a time.
    while (!m_owned.empty()) Drop(m_owned.back());
    m_entries.clear();
}

} // namespace engine
