/*
 * Keeps the table that turns handles into live Objects. The constructor takes a free slot or
 * appends one, and the destructor empties it and raises its generation. Resolve compares
 * generations, so a handle to a dead Object stays dead even when its slot is used again.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* m_object = nullptr;
    uint32_t m_generation = 1;
};

// Slots are reused through a free list; a generation bump on release retires old handles.
struct HandleTable {
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

HandleTable& Table() {
    static HandleTable s_table;
    return s_table;
}

} // namespace

Object::Object() {
    HandleTable& table = Table();
    uint32_t index;
    if (!table.m_free.empty()) {
        index = table.m_free.back();
        table.m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.m_slots.size());
        table.m_slots.emplace_back();
    }
    table.m_slots[index].m_object = this;
    m_handle = {index, table.m_slots[index].m_generation};
}

Object::~Object() {
    HandleTable& table = Table();
    Slot& slot = table.m_slots[m_handle.m_index];
    slot.m_object = nullptr;
    // After 0xFFFFFFFF the counter wraps to 0, which is reserved for empty handles, so it
    // continues at 1.
    if (++slot.m_generation == 0) slot.m_generation = 1;
    table.m_free.push_back(m_handle.m_index);
}

uint64_t Object::GetInstanceId() const {
    // Generation in the high half, index in the low: generation 1 and index 5 give 4294967301.
    return (static_cast<uint64_t>(m_handle.m_generation) << 32) | m_handle.m_index;
}

Object* Object::Resolve(Handle in_handle) {
    const HandleTable& table = Table();
    if (in_handle.m_generation == 0 || in_handle.m_index >= table.m_slots.size()) return nullptr;
    const Slot& slot = table.m_slots[in_handle.m_index];
    return slot.m_generation == in_handle.m_generation ? slot.m_object : nullptr;
}

} // namespace engine
