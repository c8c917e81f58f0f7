#pragma once
// A first-in first-out queue over one growable buffer: pushing and popping reuse the buffer,
// so a queue that has reached its peak length allocates nothing more. Used by the pools and the
// message inboxes; main thread only.

#include <cstddef>
#include <utility>
#include <vector>

namespace game::detail {

template <class T> class RingQueue {
public:
    bool Empty() const { return m_count == 0; }
    std::size_t Size() const { return m_count; }
    // The i-th oldest element.
    T& operator[](std::size_t in_index) { return m_buffer[(m_head + in_index) % m_buffer.size()]; }

    void Push(T in_value) {
        if (m_count == m_buffer.size()) Grow();
        m_buffer[(m_head + m_count) % m_buffer.size()] = std::move(in_value);
        ++m_count;
    }
    // The oldest element, moved out. The queue must not be empty.
    T Pop() {
        T value = std::move(m_buffer[m_head]);
        m_buffer[m_head] = T{};
        m_head = (m_head + 1) % m_buffer.size();
        --m_count;
        return value;
    }
    void Clear() {
        while (!Empty()) Pop();
        m_head = 0;
    }
    // Removes the elements the predicate picks; the others keep their order.
    template <class F> void RemoveIf(F in_predicate) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            if (!in_predicate((*this)[i])) {
                if (kept != i) (*this)[kept] = std::move((*this)[i]);
                ++kept;
            }
        }
        for (std::size_t i = kept; i < m_count; ++i) (*this)[i] = T{};
        m_count = kept;
    }

private:
    void Grow() {
        std::vector<T> grown(m_buffer.empty() ? 8 : m_buffer.size() * 2);
        for (std::size_t i = 0; i < m_count; ++i) grown[i] = std::move((*this)[i]);
        m_buffer.swap(grown);
        m_head = 0;
    }

    std::vector<T> m_buffer;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

} // namespace game::detail
