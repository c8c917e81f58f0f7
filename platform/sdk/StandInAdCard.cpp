/*
 * Shows a timed card made from a template and decides when it is over. The constructor
 * instantiates the card and keeps references to its ring and close parts; the owner then calls
 * Update with a time from the same clock as in_now until it returns true. Timing does not depend
 * on the card object, so a missing template or part changes only the picture.
 */
#include "platform/sdk/StandInAdCard.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

// Looks at direct children only and returns the first with that name, or null.
engine::SceneObject* FindChild(engine::SceneObject& in_parent, std::string_view in_name) {
    for (std::size_t i = 0; i < in_parent.GetChildCount(); ++i) {
        if (in_parent.GetChild(i).GetName() == in_name) return &in_parent.GetChild(i);
    }
    return nullptr;
}

} // namespace

StandInAdCard::StandInAdCard(engine::World& io_world, Kind in_kind, double in_now, double in_seconds)
    : m_world(io_world), m_kind(in_kind), m_start(in_now), m_seconds(in_seconds) {
    const char* path = in_kind == Kind::BREAK ? "Vantix/AdCards/BreakCard" : "Vantix/AdCards/RewardedCard";
    engine::SceneObject* card = io_world.Instantiate(path);
    if (card == nullptr) {
        engine::Log::Warning("StandInAdCard::StandInAdCard", "no card '{}'; the ad runs without a picture", path);
        return;
    }
    io_world.MakePersistent(*card);  // a scene change under the card must not take it away
    m_object = card;
    if (engine::SceneObject* ring = FindChild(*card, "Ring")) m_ring = ring->GetComponent<engine::Image>();
    m_close = FindChild(*card, "Close");
}

StandInAdCard::~StandInAdCard() {
    if (engine::SceneObject* card = m_object.Get()) m_world.Destroy(*card);
}

bool StandInAdCard::WasTapped() const {
    const engine::Input* input = engine::Input::Current();
    if (input == nullptr) return false;
    // Only a press that starts in this frame counts, so a button or finger held since before the
    // card appeared does not close it.
    if (input->GetMouseButtonDown(0)) return true;
    const auto touches = input->GetTouches();
    return std::any_of(touches.begin(), touches.end(), [](const engine::Touch& in_touch) { return in_touch.m_phase == engine::TouchPhase::BEGAN; });
}

bool StandInAdCard::Update(double in_now) {
    const double elapsed = in_now - m_start;
    if (engine::Image* ring = m_ring.Get()) {
        // At 1.5 of 3 seconds the ring is half full. A duration of zero or less shows a full ring
        // and avoids the division.
        ring->SetFillAmount(m_seconds > 0.0 ? static_cast<float>(std::clamp(elapsed / m_seconds, 0.0, 1.0)) : 1.0f);
    }
    // The close mark and the tap share this condition: a tap at 0.5 seconds is ignored, one at 1.2
    // ends a break card, and a rewarded card never becomes closable.
    const bool closable = m_kind == Kind::BREAK && elapsed >= k_tapClosesAfter;
    if (engine::SceneObject* close = m_close.Get(); close != nullptr && close->IsActiveSelf() != closable) close->SetActive(closable);
    return elapsed >= m_seconds || (closable && WasTapped());
}

} // namespace platform
