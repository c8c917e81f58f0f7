#pragma once
// Weak, generation-checked handle to a scene object or component (or an interface one of them
// implements). Reads as none once its target is destroyed. Cheap to copy; main thread only.

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* in_target) : m_target(in_target) {
        const Object* object = in_target != nullptr ? ToObject(in_target) : nullptr;
        if (object != nullptr) {
            m_handle = object->GetHandle();
        } else {
            m_target = nullptr;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& in_other) : Ref(static_cast<T*>(in_other.Get())) {}

    // The target, or null once it has been destroyed.
    T* Get() const { return (m_target != nullptr && Object::IsAlive(m_handle)) ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    bool operator==(const Ref& in_other) const { return Get() == in_other.Get(); }
    bool operator==(const T* in_target) const { return Get() == in_target; }

private:
    static const Object* ToObject(const T* in_target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(in_target);
        } else {
            return dynamic_cast<const Object*>(in_target);
        }
    }

    T* m_target = nullptr;
    Handle m_handle;
};

} // namespace engine
