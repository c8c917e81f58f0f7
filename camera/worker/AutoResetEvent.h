#pragma once
// An event that wakes one waiter and resets itself; a signal given while nobody waits stays
// pending until the next wait. Shared by two threads.

#include <condition_variable>
#include <mutex>

namespace game {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool in_signalled = false) : m_signalled(in_signalled) {}
    void Set();
    // Blocks until signalled, then unsignals.
    void Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_signalled;
};

} // namespace game
