#pragma once
// Messages from the native SDK to named receivers (scene objects such as "VantixEventSystem"),
// delivered between frames: InstallPlatform drains the queue at the start of every frame, so no
// callback runs inside the call that caused it. A message posted while the queue drains waits
// for the next frame. Owned by the World's context. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NativeMessageQueue {
public:
    using Receiver = std::function<void(std::string_view in_method, std::string_view in_argument)>;

    // in_framesLater: how many further frames the message waits after the next drain.
    void Post(std::string_view in_target, std::string_view in_method, std::string_view in_argument = {},
              int in_framesLater = 0);
    // One receiver per target name; a later one replaces it. An empty receiver removes it.
    void SetReceiver(std::string_view in_target, Receiver in_receiver);
    // Delivers the messages that are due, in the order they were posted. A message without a
    // receiver is logged and dropped.
    void Drain();
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    struct Message {
        std::string m_target;
        std::string m_method;
        std::string m_argument;
        int m_framesLater = 0;
    };
    std::vector<Message> m_pending;
    std::vector<Message> m_draining;  // reused between frames
    std::vector<std::pair<std::string, Receiver>> m_receivers;
};

} // namespace platform
