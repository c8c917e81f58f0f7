#pragma once
// A pooled message: an id and a payload. One message object is queued in every subscribed
// inbox; it returns to its pool when the sender and every inbox have let go of its handle.

#include "framework/core/MessageId.h"
#include "framework/core/MessagePayload.h"
#include "framework/core/PooledItem.h"

namespace game {

class BaseMessage : public PooledItem {
public:
    MessageId GetId() const { return m_identifier; }
    void Initialise(MessageId in_id) { m_identifier = in_id; }
    MessagePayload& GetBasePayload() const { return *m_payload; }

protected:
    explicit BaseMessage(MessagePayload& in_payload) : m_payload(&in_payload) {}
    void OnPooledItemReset() override {
        m_identifier = MessageId::MSG_NONE;
        m_payload->PayloadReset();
    }

private:
    MessageId m_identifier = MessageId::MSG_NONE;
    MessagePayload* m_payload;  // the subclass's own member
};

template <class T> class Message final : public BaseMessage {
public:
    Message() : BaseMessage(m_typedPayload) {}
    T& GetPayload() { return m_typedPayload; }
    const T& GetPayload() const { return m_typedPayload; }

private:
    T m_typedPayload;
};

using MessageHandle = PoolHandle<BaseMessage>;

} // namespace game
