#pragma once
// A multicast event: listeners added with AddListener (answering an id for RemoveListener)
// are called in the order they were added. Listeners may add or remove listeners while the
// signal runs; the change applies from the next Invoke. Main thread.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener in_listener) {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(in_listener)});
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(int in_id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->first == in_id) {
                m_listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }

    void Invoke(Args... in_args) {
        // A copy: listeners may change the list (or invoke again) while it runs.
        const std::vector<std::pair<int, Listener>> running = m_listeners;
        for (const auto& [id, listener] : running) {
            if (listener) listener(in_args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

} // namespace engine
