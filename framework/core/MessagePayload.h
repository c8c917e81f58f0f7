#pragma once
// The data a message carries. Payloads are created with their pooled message and cleared,
// never freed, when it returns to its pool.

#include <cstdint>
#include <vector>

namespace game {

class MessagePayload {
public:
    virtual ~MessagePayload() = default;
    // Clears the payload for reuse.
    virtual void PayloadReset() = 0;
};

class EmptyPayload final : public MessagePayload {
public:
    void PayloadReset() override {}
};

// A fixed number of values, zero at creation and after every reset.
template <class V> class ArrayPayload : public MessagePayload {
public:
    explicit ArrayPayload(std::size_t in_size) : m_values(in_size, V{}) {}
    void PayloadReset() override {
        for (V& value : m_values) value = V{};
    }
    std::vector<V> m_values;
};
using IntArrayPayload = ArrayPayload<int32_t>;
using FloatArrayPayload = ArrayPayload<float>;

template <class V> class ScalarPayload final : public ArrayPayload<V> {
public:
    ScalarPayload() : ArrayPayload<V>(1) {}
    void Initialise(V in_value) { this->m_values[0] = in_value; }
    V GetValue() const { return this->m_values[0]; }
};

template <class V> class PairPayload final : public ArrayPayload<V> {
public:
    PairPayload() : ArrayPayload<V>(2) {}
    void Initialise(V in_first, V in_second) {
        this->m_values[0] = in_first;
        this->m_values[1] = in_second;
    }
    V GetFirstValue() const { return this->m_values[0]; }
    V GetSecondValue() const { return this->m_values[1]; }
};

using IntPayload = ScalarPayload<int32_t>;
using Int2Payload = PairPayload<int32_t>;
using FloatPayload = ScalarPayload<float>;
using Float2Payload = PairPayload<float>;

} // namespace game
