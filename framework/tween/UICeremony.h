#pragma once
// A small timed script for a piece of UI: at given times it scales, moves or colours an
// element, plays a sound or sets a label, and reports when everything it started has ended.
// The owner fills it, calls Play and then Update once per frame; a finished or cancelled
// ceremony is empty and must be filled again. Owned by value; main thread only.

#include "framework/core/CommonFSMDescriptors.h"
#include "framework/core/FSM.h"
#include "framework/tween/UICeremonyItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UICeremony {
public:
    UICeremony(TimeChannel in_timeChannel, std::string in_name);
    UICeremony(const UICeremony&) = delete;
    UICeremony& operator=(const UICeremony&) = delete;

    // From in_start to in_end over in_duration seconds once due; SCALE sets the local scale,
    // MOVE the world position, any other type never advances.
    void AddTransformCeremony(engine::SceneObject* in_ui, float in_time, const glm::vec3& in_start, const glm::vec3& in_end,
                              float in_duration, EasingType in_easingType, UICeremonyUpdateType in_ceremonyType);
    void AddSoundCeremony(std::string_view in_soundId, float in_time);
    void AddTextCeremony(TextLocalisationMono* in_UILabel, std::string_view in_textToSet, float in_time);
    // Always a COLOUR animation, whatever in_ceremonyType says.
    void AddColourCeremony(engine::Image* in_UIElement, float in_time, const glm::vec4& in_start, const glm::vec4& in_end,
                           float in_duration, EasingType in_easingType, UICeremonyUpdateType in_ceremonyType);

    void Play();
    void Update() { m_fsm.UpdateFSM(); }
    // While playing: stops every animation where it stands; IsFinished stays false.
    void Cancel();
    float GetTimeCounter() const { return m_timeCounter; }
    bool IsFinished() const { return m_finished; }

private:
    void StartOn();
    void UpdateOn();
    void StartOff();
    void AddItem(std::unique_ptr<UICeremonyItem> in_item, float in_time);

    TimeChannel m_timeChannel;
    std::vector<std::unique_ptr<UICeremonyItem>> m_actionList;
    float m_timeCounter = 0.0f;
    std::size_t m_actionIndex = 0;
    std::vector<ActiveTween*> m_activeTweens;  // owned by the items; capacity for all of them
    FSM<OnOffFSM> m_fsm;
    bool m_finished = true;
};

} // namespace game
