/*
 * Routes messages by id: a sender gets a message from the id's pool, fills it and dispatches it,
 * and each inbox in that id's list receives a handle to the same object. The id serves as the
 * index into the array of lists, so GetHandlers checks it before a list is touched. The lists hold
 * plain pointers and own no inbox; an inbox has to be taken out before it is destroyed. A reset
 * drops the subscriptions too, so inboxes must subscribe again afterwards.
 */
#include "framework/core/MessageService.h"

#include "engine/core/Log.h"
#include "framework/core/MessageHandler.h"

#include <algorithm>
#include <cctype>

namespace game {

// --- ExtendedMessagePools

std::map<MessageId, IPool*> ExtendedMessagePools::s_messagePools;

IPool* ExtendedMessagePools::TryGetPool(MessageId in_id) {
    auto found = s_messagePools.find(in_id);
    return found != s_messagePools.end() ? found->second : nullptr;
}

void ExtendedMessagePools::ResetPools() {
    for (auto& [id, pool] : s_messagePools) pool->PoolReset();
}

// --- MessageIdUtils

MessageId MessageIdUtils::Parse(std::string_view in_text) {
    for (const engine::EnumEntry<MessageId>& entry : engine::EnumEntries<MessageId>()) {
        const bool same = std::ranges::equal(entry.m_name, in_text, [](char in_a, char in_b) {
            // The cast matters: std::tolower is undefined for a negative char other than EOF.
            return std::tolower(static_cast<unsigned char>(in_a)) == std::tolower(static_cast<unsigned char>(in_b));
        });
        if (same) return entry.m_value;
    }
    // The text "msg_count" gives this value as well, so a caller cannot tell it from a failed
    // match.
    return MessageId::MSG_COUNT;
}

// --- MessageService

MessageService::MessageService()
    : m_emptyMessagePool(CreatePoolName(MessageId::MSG_NONE, "EmptyPayload"), k_baseCapacity, true) {
    // The shared pool starts with 20 messages and grows to 25 when a 21st is needed while all are
    // out.
    ExtendedMessagePools::Initialise();
}

MessageService::~MessageService() = default;

std::string MessageService::CreatePoolName(MessageId in_id, std::string_view in_typeName) {
    return fmt::format("{} ({})", engine::EnumToName(in_id), in_typeName);
}

std::vector<MessageHandler*>* MessageService::GetHandlers(MessageId in_id, const char* in_where) {
    const auto index = static_cast<std::size_t>(in_id);
    // MSG_NONE (-1) fails the first test and MSG_COUNT (3) the second, leaving indexes 0 to 2.
    ENGINE_CHECK_OR_RETURN(in_id >= MessageId::MSG_SIMULATION_EVENT && index < k_idCount, in_where, nullptr);
    return &m_messageHandlers[index];
}

void MessageService::SubscribeToMessage(MessageHandler* in_handler, MessageId in_id) {
    std::vector<MessageHandler*>* handlers = GetHandlers(in_id, "MessageService::SubscribeToMessage");
    if (in_handler == nullptr || handlers == nullptr) return;
    // A second entry would queue each message twice in the same inbox.
    if (std::ranges::find(*handlers, in_handler) == handlers->end()) handlers->push_back(in_handler);
}

void MessageService::UnsubscribeFromMessage(MessageHandler* in_handler, MessageId in_id) {
    if (std::vector<MessageHandler*>* handlers = GetHandlers(in_id, "MessageService::UnsubscribeFromMessage")) {
        std::erase(*handlers, in_handler);
    }
}

void MessageService::UnsubscribeFromAllMessages(MessageHandler* in_handler) {
    // Compares pointers without reading the inbox, so an inbox can call this from its destructor.
    for (std::vector<MessageHandler*>& handlers : m_messageHandlers) std::erase(handlers, in_handler);
}

IPool* MessageService::GetMessagePool(MessageId in_id) {
    IPool* pool = ExtendedMessagePools::TryGetPool(in_id);
    // Never null, which CreateMessage relies on. The shared pool holds only Message<EmptyPayload>,
    // so asking it for another payload type yields none.
    return pool != nullptr ? pool : &m_emptyMessagePool;
}

void MessageService::DispatchMessage(const MessageHandle& in_message) {
    if (!in_message) return;
    std::vector<MessageHandler*>* handlers = GetHandlers(in_message->GetId(), "MessageService::DispatchMessage");
    if (handlers == nullptr) return;
    // Enqueueing runs no subscriber code, so the list cannot change during the loop. With no
    // subscribers, the message returns to its pool once the sender lets go.
    for (MessageHandler* handler : *handlers) handler->EnqueueMessage(in_message);
}

void MessageService::MessageServiceReset() {
    // Queued messages go first: once their pools reset they would read as none.
    for (std::vector<MessageHandler*>& handlers : m_messageHandlers) {
        for (MessageHandler* handler : handlers) handler->ClearMessages();
        handlers.clear();
    }
    // Handles still held outside the inboxes go stale here.
    m_emptyMessagePool.PoolReset();
    ExtendedMessagePools::ResetPools();
}

} // namespace game
