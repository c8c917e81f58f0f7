#pragma once
// One subscriber's inbox: dispatched messages queue here, first in first out, and the owner
// drains them in its own update. An inactive inbox drops what is dispatched to it. Lives with
// its owner and unsubscribes itself when it goes. Main thread only.

#include "framework/core/Message.h"
#include "framework/core/detail/RingQueue.h"

#include <string>

namespace game {

class MessageHandler {
public:
    MessageHandler(std::string in_name, bool in_debugPrint);
    ~MessageHandler();
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    const std::string& GetName() const { return m_name; }

    // Subscribes this inbox to the id at the global MessageService.
    void SubscribeToMessage(MessageId in_id);
    // Unsubscribes it, then drops the queued messages of that id (the others keep their order).
    void UnsubscribeFromMessage(MessageId in_id);
    void UnsubscribeFromAllMessages();

    // Queues the message when present and the inbox is active.
    void EnqueueMessage(const MessageHandle& in_message);
    // The oldest queued message, or none.
    MessageHandle DequeueMessage();
    bool HasMessages() const { return !m_messagesQueue.Empty(); }
    std::size_t GetMessagesCount() const { return m_messagesQueue.Size(); }
    void ClearMessages() { m_messagesQueue.Clear(); }
    // Empties the queue, then activates or deactivates the inbox.
    void SetActive(bool in_active);
    bool IsActive() const { return m_isActive; }

private:
    std::string m_name;
    bool m_debugPrint;
    bool m_isActive = true;
    detail::RingQueue<MessageHandle> m_messagesQueue;
};

} // namespace game
