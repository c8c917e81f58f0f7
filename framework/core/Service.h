#pragma once
// Base of every service: a plain object (not a scene component) owned by one director's
// ServiceProvider and living exactly as long as it. The director calls the hooks below, each in
// registration order (OnUnregister in reverse). Main thread only.

namespace game {

class Director;

class Service {
public:
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Sets the owner, then runs OnCompleteInitialisation.
    void CompleteInitialisation(Director& in_director);
    // The director whose registry holds this service; null until initialisation.
    Director* GetOwnerDirector() const { return m_ownerDirector; }

protected:
    Service() = default;

    // Once, when the owner enters ADD_SERVICES, after all its services are registered.
    virtual void OnCompleteInitialisation() {}
    // Once, when the owner is disposed (last registered first).
    virtual void OnUnregister() {}
    // Every fixed step, every frame (before the owner's own update) and after every frame,
    // until the owner is disposed.
    virtual void ServiceFixedUpdate() {}
    virtual void ServiceUpdate() {}
    virtual void ServiceLateUpdate() {}
    // Application pause and resume, only while the owner is ON.
    virtual void OnServicePause() {}
    virtual void OnServiceResume() {}
    // Asked every frame while the owner is in ADD_SERVICES; it goes ON once all answer true.
    virtual bool IsServiceReady() { return true; }

    // Owns this service, so the pointer never outlives it.
    Director* m_ownerDirector = nullptr;

private:
    friend class ServiceProvider;
};

} // namespace game
