/*
 * Holds messages in a list and hands them to callbacks looked up by target name when Drain runs.
 * Drain swaps the list into a second buffer first, so the loop never walks a vector that Post is
 * growing. Messages that are not due yet go back into the pending list with their count lowered by
 * one.
 */
#include "platform/sdk/NativeMessageQueue.h"

#include "engine/core/Log.h"

#include <utility>

namespace platform {

void NativeMessageQueue::Post(std::string_view in_target, std::string_view in_method, std::string_view in_argument,
                              int in_framesLater) {
    m_pending.push_back({std::string(in_target), std::string(in_method), std::string(in_argument), in_framesLater});
}

void NativeMessageQueue::SetReceiver(std::string_view in_target, Receiver in_receiver) {
    for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it) {
        if (it->first != in_target) continue;
        if (in_receiver) {
            it->second = std::move(in_receiver);
        } else {
            m_receivers.erase(it);
        }
        return;
    }
    if (in_receiver) m_receivers.emplace_back(std::string(in_target), std::move(in_receiver));
}

void NativeMessageQueue::Drain() {
    if (m_pending.empty()) return;
    // Posts made by receivers land in m_pending and wait for the next drain.
    m_draining.clear();
    std::swap(m_draining, m_pending);
    for (Message& message : m_draining) {
        // A count of 2 becomes 1 in the first drain and 0 in the second; the third delivers the
        // message.
        if (message.m_framesLater > 0) {
            --message.m_framesLater;
            m_pending.push_back(std::move(message));
            continue;
        }
        // Looked up at delivery, not at Post, so a receiver registered after the message was
        // posted, even by an earlier message of this drain, still gets it.
        const Receiver* receiver = nullptr;
        for (const auto& [target, candidate] : m_receivers) {
            if (target == message.m_target) receiver = &candidate;
        }
        if (receiver == nullptr) {
            engine::Log::Warning("NativeMessageQueue::Drain", "no receiver '{}' for '{}'; message dropped",
                                 message.m_target, message.m_method);
            continue;
        }
        // A copy: the receiver may replace itself while it runs.
        const Receiver call = *receiver;
        call(message.m_method, message.m_argument);
    }
    m_draining.clear();
}

} // namespace platform
