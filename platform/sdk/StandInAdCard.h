#pragma once
// The stand-in SDK's ad: a wordless full-screen card of our own ("Vantix/AdCards/BreakCard" or
// "RewardedCard") over everything, with a ring that fills as its time runs. It reads the pointer
// itself: a tap on a break card closes it once it has been up for a second; a rewarded card
// runs its whole time. The card object covers the screen, so no press reaches the game below.
// Owned by StandInSdk while the ad shows; destroys its object when it goes. Main thread only.

#include "engine/core/Ref.h"

namespace engine {
class Image;
class SceneObject;
class World;
} // namespace engine

namespace platform {

class StandInAdCard {
public:
    enum class Kind { BREAK, REWARDED };
    static constexpr double k_tapClosesAfter = 1.0;

    // A card without its template (a log line) still times out; nothing is drawn then.
    StandInAdCard(engine::World& io_world, Kind in_kind, double in_now, double in_seconds);
    ~StandInAdCard();
    StandInAdCard(const StandInAdCard&) = delete;
    StandInAdCard& operator=(const StandInAdCard&) = delete;

    // Advances the ring; true once the card is over (its time is up, or a break card was tapped).
    bool Update(double in_now);

private:
    bool WasTapped() const;

    engine::World& m_world;
    Kind m_kind;
    double m_start;
    double m_seconds;
    engine::Ref<engine::SceneObject> m_object;
    engine::Ref<engine::Image> m_ring;
    engine::Ref<engine::SceneObject> m_close;
};

} // namespace platform
