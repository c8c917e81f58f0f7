#pragma once
// Stand-in for the framework's service base (replaced when the framework module lands): a
// plain object with the hooks its director calls in registration order.

namespace game {

class Director;

class Service {
public:
    virtual ~Service() = default;

    virtual void OnCompleteInitialisation() {}
    virtual void OnUnregister() {}
    virtual void ServiceFixedUpdate() {}
    virtual void ServiceUpdate() {}
    virtual void ServiceLateUpdate() {}
    virtual void OnServicePause() {}
    virtual void OnServiceResume() {}
    virtual bool IsServiceReady() { return true; }

    void CompleteInitialisation(Director* in_director) {
        m_ownerDirector = in_director;
        OnCompleteInitialisation();
    }

protected:
    Director* m_ownerDirector = nullptr;
};

} // namespace game
