/*
 * Keeps the signal as a flag under the mutex, which Wait tests before and after sleeping, so an
 * early Set is kept.
 */
#include "camera/worker/AutoResetEvent.h"

namespace game {

void AutoResetEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_condition.notify_one();
}

void AutoResetEvent::Wait() {
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

} // namespace game
