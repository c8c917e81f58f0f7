#pragma once
// Base of everything a Ref can point at (scene objects and components). Each live Object
// holds a slot in the handle table; the slot's generation changes when the Object dies, so
// every Ref to it reads as none from then on. Main thread only.

#include <cstdint>

namespace engine {

// Index and generation of a handle-table slot. Generation 0 is never live.
struct Handle {
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle GetHandle() const { return m_handle; }
    // A number unique among the Objects of this run (an instance id).
    uint64_t GetInstanceId() const;

    // The live Object behind a handle, or null once it died.
    static Object* Resolve(Handle in_handle);
    static bool IsAlive(Handle in_handle) { return Resolve(in_handle) != nullptr; }

protected:
    Object();

private:
    Handle m_handle;
};

} // namespace engine
