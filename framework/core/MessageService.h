#pragma once
// The global message bus: for each message id the inboxes subscribed to it, and the pool the
// messages come from. Dispatching queues one message object in every subscribed inbox; nothing
// is delivered by callback. Owned by the global director for the whole run. Main thread only.

#include "framework/core/Message.h"
#include "framework/core/Pool.h"
#include "framework/core/Service.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class MessageHandler;

// The game's per-id message pools; it registers none, so every message comes from the shared
// pool.
class ExtendedMessagePools {
public:
    static void Initialise() {}
    static IPool* TryGetPool(MessageId in_id);
    static void ResetPools();

private:
    static std::map<MessageId, IPool*> s_messagePools;
};

class MessageService final : public Service {
public:
    static constexpr int32_t k_baseCapacity = 20;

    MessageService();
    ~MessageService() override;

    // Appends the inbox to the id's list unless it is there (or null).
    void SubscribeToMessage(MessageHandler* in_handler, MessageId in_id);
    void UnsubscribeFromMessage(MessageHandler* in_handler, MessageId in_id);
    void UnsubscribeFromAllMessages(MessageHandler* in_handler);

    // A message of payload T with the id set; none when the id's pool yields no Message<T>.
    template <class T> PoolHandle<Message<T>> CreateMessage(MessageId in_id) {
        // An item of another type goes straight back: its only handle is the temporary.
        PoolHandle<Message<T>> message = GetMessagePool(in_id)->GetPooledItem().template DynamicCast<Message<T>>();
        if (message) message->Initialise(in_id);
        return message;
    }
    IPool* GetMessagePool(MessageId in_id);
    // Queues the message in every inbox subscribed to its id, in subscription order.
    void DispatchMessage(const MessageHandle& in_message);
    // Empties every subscribed inbox and every subscriber list, then resets the pools.
    void MessageServiceReset();

    static std::string CreatePoolName(MessageId in_id, std::string_view in_typeName);
    const Pool<Message<EmptyPayload>>& GetEmptyMessagePool() const { return m_emptyMessagePool; }

private:
    static constexpr std::size_t k_idCount = static_cast<std::size_t>(MessageId::MSG_COUNT);
    // The id's list; null (and a log line) for an id outside the enumeration's members.
    std::vector<MessageHandler*>* GetHandlers(MessageId in_id, const char* in_where);

    Pool<Message<EmptyPayload>> m_emptyMessagePool;
    std::array<std::vector<MessageHandler*>, k_idCount> m_messageHandlers;
};

} // namespace game
