#pragma once
// The per-run store of a World: at most one entry of each type, reached by type. It holds the
// World's attached systems (input, render pipeline, event system), the run's singletons (banks,
// settings, the records of singleton components) and the registration slots that higher
// modules fill at start-up (a struct of callbacks or an interface). A new World starts empty,
// so a restart or a test gets a fresh set without clearing anything. Main thread only.
//
//   Get<T>()      the entry, default-constructed and owned on first request
//   Emplace<T>()  a new owned entry from arguments (replacing one that was there)
//   Find<T>()     the entry or null; never creates
//   Attach/Detach an object that lives beside the World and registers itself while it lives
//   Reset<T>()    drops the entry (owned ones are destroyed)
// Owned entries are destroyed newest first when the World ends, after its objects.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class WorldContext {
public:
    WorldContext() = default;
    ~WorldContext() { Clear(); }
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    template <class T> T* Find() const {
        const std::size_t id = TypeId<T>();
        return id < m_entries.size() ? static_cast<T*>(m_entries[id].m_object) : nullptr;
    }
    template <class T> T& Get() {
        if (T* found = Find<T>()) return *found;
        return Emplace<T>();
    }
    template <class T, class... Args> T& Emplace(Args&&... in_args) {
        Reset<T>();
        T* object = new T(std::forward<Args>(in_args)...);
        // Stored after construction: a constructor that asks for other entries may grow the table.
        Entry& entry = EntryFor(TypeId<T>());
        entry.m_object = object;
        entry.m_delete = [](void* in_object) { delete static_cast<T*>(in_object); };
        m_owned.push_back(TypeId<T>());
        return *object;
    }
    template <class T> void Attach(T& in_object) {
        Reset<T>();
        EntryFor(TypeId<T>()).m_object = &in_object;
    }
    // Only the attached object itself detaches; a later one stays.
    template <class T> void Detach(const T& in_object) {
        if (Find<T>() == &in_object) m_entries[TypeId<T>()].m_object = nullptr;
    }
    template <class T> void Reset() { Drop(TypeId<T>()); }
    // Drops every entry, owned ones newest first.
    void Clear();

private:
    struct Entry {
        void* m_object = nullptr;
        void (*m_delete)(void*) = nullptr;  // null: attached, not owned
    };
    // Type ids number the entry types of the process; the entries themselves are per World.
    static std::size_t NextTypeId();
    template <class T> static std::size_t TypeId() {
        static const std::size_t s_id = NextTypeId();
        return s_id;
    }
    Entry& EntryFor(std::size_t in_id);
    void Drop(std::size_t in_id);

    std::vector<Entry> m_entries;    // by type id
    std::vector<std::size_t> m_owned;  // type ids of owned entries, oldest first
};

} // namespace engine
