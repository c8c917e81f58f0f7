#pragma once
// The one instance of a data bank. It belongs to the World that runs when it is created: a new
// World (a restart of the game, the next test) starts with a fresh bank, as the framework's
// singletons do. Main thread only; used inside progress/.

#include "engine/core/World.h"

#include <cstdint>
#include <memory>

namespace game::detail {

template <class T> class BankInstance {
public:
    // The bank of the running World, or null when it has not been created yet.
    T* Find() {
        if (m_bank != nullptr && m_worldSerial != CurrentSerial()) m_bank.reset();
        return m_bank.get();
    }
    // Creates the bank and stores it before the caller loads it, so that banks that ask for each
    // other while loading find it.
    T& Create() {
        m_bank = std::make_unique<T>();
        m_worldSerial = CurrentSerial();
        return *m_bank;
    }
    void Reset() { m_bank.reset(); }

private:
    static uint64_t CurrentSerial() {
        const engine::World* world = engine::World::Current();
        return world != nullptr ? world->GetSerial() : 0;
    }

    std::unique_ptr<T> m_bank;
    uint64_t m_worldSerial = 0;
};

} // namespace game::detail
