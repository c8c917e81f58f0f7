#pragma once
// The director of the "Event" scene, the last activity of every customer: the customer in her
// finished look and one or two friends (chosen by the device's memory) on the photo-shoot
// stage, the event's screens registered, and the main event screen pushed. Lives with its
// scene; main thread only.

#include "framework/core/LocalDirector.h"
#include "lobby/LobbyFlowHooks.h"
#include "progress/game/Characters.h"

#include <functional>
#include <memory>

namespace game {

class EventSceneController;

// The customer's friends: the left one always, the right one (else NONE) above 512 MB.
struct EventFriends {
    static constexpr int k_lowMemoryMegabytes = 512;
    Characters left = Characters::NONE;
    Characters right = Characters::NONE;

    static EventFriends Choose(Characters in_customer, int in_memoryMegabytes);
};

class EventDirector final : public LocalDirector {
public:
    static constexpr const char* k_leftSettingsPath = "AnimationSettings/Event_LeftAvatar";
    static constexpr const char* k_rightSettingsPath = "AnimationSettings/Event_RightAvatar";
    static constexpr int k_customerSortingOrder = 20;
    static constexpr int k_leftFriendSortingOrder = 10;

    EventDirector();
    ~EventDirector() override;

    std::string GetDirectorName() const override { return "EventDirector"; }
    EventSceneController* GetEventSceneController() const { return m_eventSceneController; }
    // The device's memory in megabytes; tests put a fixed figure in its place.
    static void SetMemorySourceForTesting(std::function<int()> in_source);

protected:
    void OnRegisteringLocalServices() override;
    void StartOnState() override;

private:
    void CreateAvatars();

    EventSceneController* m_eventSceneController = nullptr;
    LobbyFlowHooks m_flowHooks;
};

} // namespace game
