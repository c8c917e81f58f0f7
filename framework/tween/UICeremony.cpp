/*
 * Runs a list of timed items through a two-state machine: ON plays the script and OFF empties it.
 * Items are stamped with a start time as they are added, sorted when play begins, and started once
 * the counter reaches them. The tweens they return are advanced on each update until they finish,
 * and the machine switches off when nothing is left to start or run. The running tweens are plain
 * pointers into the items, so no item may be destroyed while its tween is still listed.
 */
#include "framework/tween/UICeremony.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/core/Time.h"
#include "framework/data/TextLocalisationMono.h"

#include <algorithm>

namespace game {

using State = OnOffFSM::State;
using Action = OnOffFSM::Action;

UICeremony::UICeremony(TimeChannel in_timeChannel, std::string in_name)
    : m_timeChannel(in_timeChannel), m_fsm(std::move(in_name), false) {
    // The callbacks capture this, so the ceremony must stay at one address for its whole life;
    // deleting the copy operations also rules out moving it.
    m_fsm.AddStateBinding(State::ON, [this] { StartOn(); }, [this] { UpdateOn(); });
    m_fsm.AddStateBinding(State::OFF, [this] { StartOff(); }, nullptr, true);
    m_fsm.Start();
}

// Sorting happens only in StartOn, so items belong in the list before Play; one added during play
// waits behind those already there, whatever its time.
void UICeremony::AddItem(std::unique_ptr<UICeremonyItem> in_item, float in_time) {
    in_item->m_startTime = in_time;
    m_actionList.push_back(std::move(in_item));
    // Room for one tween per item means that push_back in UpdateOn never has to allocate.
    m_activeTweens.reserve(m_actionList.size());
}

void UICeremony::AddTransformCeremony(engine::SceneObject* in_ui, float in_time, const glm::vec3& in_start,
                                      const glm::vec3& in_end, float in_duration, EasingType in_easingType,
                                      UICeremonyUpdateType in_ceremonyType) {
    auto item = std::make_unique<UITransformCeremonyItem>();
    item->m_active.m_uiElement = in_ui;
    item->m_active.m_ceremonyType = in_ceremonyType;
    // X runs from now, but advances only from the moment the item is due.
    const float now = Time::GetTime();
    item->m_active.m_tween.Initialise(now, now + in_duration, in_start, in_end, in_easingType, EasingOption::NORMAL, 1);
    AddItem(std::move(item), in_time);
}

void UICeremony::AddSoundCeremony(std::string_view in_soundId, float in_time) {
    auto item = std::make_unique<UISoundCeremonyItem>();
    item->m_soundId = std::string(in_soundId);
    AddItem(std::move(item), in_time);
}

void UICeremony::AddTextCeremony(TextLocalisationMono* in_UILabel, std::string_view in_textToSet, float in_time) {
    auto item = std::make_unique<UITextCeremonyItem>();
    item->m_uiLabel = in_UILabel;
    item->m_textToSet = std::string(in_textToSet);
    AddItem(std::move(item), in_time);
}

void UICeremony::AddColourCeremony(engine::Image* in_UIElement, float in_time, const glm::vec4& in_start,
                                   const glm::vec4& in_end, float in_duration, EasingType in_easingType,
                                   UICeremonyUpdateType /*in_ceremonyType*/) {
    auto item = std::make_unique<UIColourCeremonyItem>();
    item->m_active.m_uiElement = in_UIElement;
    const float now = Time::GetTime();
    item->m_active.m_tween.Initialise(now, now + in_duration, in_start, in_end, in_easingType, EasingOption::NORMAL, 1);
    AddItem(std::move(item), in_time);
}

void UICeremony::Play() {
    m_finished = false;
    m_fsm.ExecuteAction(Action::TURN_ON);
}

// Does nothing outside ON, so a ceremony that is filled but not yet played keeps its items.
void UICeremony::Cancel() {
    if (m_fsm.GetCurrentState() == static_cast<int32_t>(State::ON)) m_fsm.ExecuteAction(Action::TURN_OFF);
}

void UICeremony::StartOn() {
    m_timeCounter = 0.0f;
    m_actionIndex = 0;
    m_activeTweens.clear();
    // Items due at the same time keep the order they were added in.
    std::stable_sort(m_actionList.begin(), m_actionList.end(),
                     [](const auto& in_a, const auto& in_b) { return in_a->m_startTime < in_b->m_startTime; });
}

// Due items are started before the counter advances, so an item at time 0 starts on the first
// update. With frames of 0.1 s, one due at 0.25 sees 0, 0.1, 0.2 and 0.3, and starts on the
// fourth.
void UICeremony::UpdateOn() {
    while (m_actionIndex < m_actionList.size() && m_timeCounter >= m_actionList[m_actionIndex]->m_startTime) {
        // Sound and text items return null, being complete at once; only animations join the
        // running list.
        if (ActiveTween* started = m_actionList[m_actionIndex]->Perform()) m_activeTweens.push_back(started);
        ++m_actionIndex;
    }
    m_timeCounter += Time::GetDeltaTime(m_timeChannel);
    // A tween started above already advances by this frame's delta. Walking backwards lets erase
    // shift only entries that were updated in this pass, so none is skipped.
    for (std::size_t index = m_activeTweens.size(); index-- > 0;) {
        m_activeTweens[index]->Update(m_timeChannel);
        if (m_activeTweens[index]->IsFinished()) m_activeTweens.erase(m_activeTweens.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // An empty list passes this test on its first update, so playing nothing still ends as
    // finished. A cancelled run never gets here, which is why its flag stays false.
    if (m_actionIndex >= m_actionList.size() && m_activeTweens.empty()) {
        m_finished = true;
        m_fsm.ExecuteAction(Action::TURN_OFF);
    }
}

void UICeremony::StartOff() {
    // The pointers go first, because clearing the items destroys the tweens they point to.
    m_activeTweens.clear();
    m_actionList.clear();
}

} // namespace game
