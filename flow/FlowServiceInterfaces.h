#pragma once
// What the flow service calls on the objects that watch it or borrow its input. All are owned
// elsewhere; the service keeps them across frames through FlowServiceClientRef, so one that goes
// without removing or releasing itself is dropped, never called.

#include <memory>
#include <string>

namespace game {

class FlowState;

// Base of the three interfaces: a lifetime token the service watches weakly. A copy is another
// client with its own token.
class FlowServiceClient {
public:
    FlowServiceClient() = default;
    FlowServiceClient(const FlowServiceClient&) {}
    FlowServiceClient& operator=(const FlowServiceClient&) { return *this; }
    std::weak_ptr<const void> GetLifetime() const { return m_lifetime; }

protected:
    ~FlowServiceClient() = default;

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

// A client kept across frames; reads as none once the client is gone.
template <class T> class FlowServiceClientRef {
public:
    FlowServiceClientRef() = default;
    FlowServiceClientRef(T* in_client)
        : m_client(in_client), m_lifetime(in_client != nullptr ? in_client->GetLifetime() : std::weak_ptr<const void>()) {}
    T* Get() const { return m_lifetime.expired() ? nullptr : m_client; }
    // Names the same client, alive or not (removal by pointer).
    bool Names(const T* in_client) const { return m_client == in_client; }

private:
    T* m_client = nullptr;
    std::weak_ptr<const void> m_lifetime;
};

// Hears every entry into READY, every transition and the scene exit.
class IFlowServiceListener : public FlowServiceClient {
public:
    virtual ~IFlowServiceListener() = default;
    virtual void OnReady(FlowState* in_top) = 0;
    virtual void OnTransition(FlowState* in_from, FlowState* in_to) = 0;
    virtual void OnSceneTransition(const std::string& in_scene) = 0;
};

// Sees the back key before any state; true when it consumed the key.
class IFlowServiceBackCommandIntercept : public FlowServiceClient {
public:
    virtual ~IFlowServiceBackCommandIntercept() = default;
    virtual bool HandleBackCommand() = 0;
};

// An outside object that holds input exclusively; forced off by every transition and scene exit.
class IFlowServiceExternalEngage : public FlowServiceClient {
public:
    virtual ~IFlowServiceExternalEngage() = default;
    virtual std::string GetName() const = 0;
    virtual void OnForcedDisengage() = 0;
};

} // namespace game
