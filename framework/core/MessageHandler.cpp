/*
 * Ties an inbox to the global message service and manages its queue. Subscribing enters the inbox
 * in the service's list for an id; a dispatch then reaches EnqueueMessage, and the owner takes the
 * messages out later with DequeueMessage. A queued handle counts as a holder of its message, so an
 * undrained inbox keeps messages from returning to their pool.
 */
#include "framework/core/MessageHandler.h"

#include "framework/core/GlobalDirector.h"
#include "framework/core/MessageService.h"

namespace game {

MessageHandler::MessageHandler(std::string in_name, bool in_debugPrint)
    : m_name(std::move(in_name)), m_debugPrint(in_debugPrint) {}

// The service keeps a pointer to each subscribed inbox; none may outlive it there. An inbox
// that goes during teardown must not bring a global director into being.
MessageHandler::~MessageHandler() {
    GlobalDirector* global = GlobalDirector::GetRecordedInstance();
    if (MessageService* service = global != nullptr ? global->GetService<MessageService>() : nullptr) {
        service->UnsubscribeFromAllMessages(this);
    }
}

void MessageHandler::SubscribeToMessage(MessageId in_id) {
    if (MessageService* service = GlobalDirector::Service<MessageService>()) service->SubscribeToMessage(this, in_id);
}

void MessageHandler::UnsubscribeFromMessage(MessageId in_id) {
    if (MessageService* service = GlobalDirector::Service<MessageService>()) service->UnsubscribeFromMessage(this, in_id);
    m_messagesQueue.RemoveIf([in_id](const MessageHandle& in_message) {
        // A handle whose message was reset meanwhile reads as none and has no id to compare, so it
        // goes too.
        return !in_message || in_message->GetId() == in_id;
    });
}

void MessageHandler::UnsubscribeFromAllMessages() {
    if (MessageService* service = GlobalDirector::Service<MessageService>()) service->UnsubscribeFromAllMessages(this);
    m_messagesQueue.Clear();
}

void MessageHandler::EnqueueMessage(const MessageHandle& in_message) {
    if (in_message && m_isActive) m_messagesQueue.Push(in_message);
}

MessageHandle MessageHandler::DequeueMessage() {
    // The result can also read as none because a queued handle went stale; the queue may hold
    // more.
    return m_messagesQueue.Empty() ? MessageHandle() : m_messagesQueue.Pop();
}

void MessageHandler::SetActive(bool in_active) {
    // Clears even when the state stays the same.
    m_messagesQueue.Clear();
    m_isActive = in_active;
}

} // namespace game
