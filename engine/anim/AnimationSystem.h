#pragma once
// Advances the world's live animators and particle systems at the frame's ANIMATE stage,
// after every OnFrame and before OnLateFrame. Components join while live (enabled on an active
// object) and leave when they stop being live, so inactive ones are culled for free. One per
// World, owned by it (World::GetAnimation). Main thread.

#include <vector>

namespace engine {

class World;

// What the animate stage advances.
class IAnimated {
public:
    virtual ~IAnimated() = default;
    // One step: in_deltaTime is the frame's game (scaled) time, in_unscaledDeltaTime its real time.
    virtual void Animate(float in_deltaTime, float in_unscaledDeltaTime) = 0;
};

class AnimationSystem {
public:
    explicit AnimationSystem(World& in_world);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Adding twice keeps one entry. Safe while the stage runs (an entry added then waits for the next frame).
    void Add(IAnimated& in_animated);
    void Remove(IAnimated& in_animated);
    // The ANIMATE stage: every entry in the order it joined.
    void Advance();

private:
    World& m_world;
    std::vector<IAnimated*> m_entries;  // removed entries become null until the stage ends
    bool m_advancing = false;
};

} // namespace engine
