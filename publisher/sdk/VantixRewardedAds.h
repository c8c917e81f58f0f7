#pragma once
// The SDK's rewarded videos over the plug-in facade: ready changes become "OnRewardedAdIsReady" /
// "OnRewardedAdIsNotReady"; a show pauses the music ("rewardedAds") and, when the video ends,
// reports "OnRewardedAdDidClose" and then the result to VantixEventSystem. Owned by VantixMgr.
// Main thread only.

namespace engine {
class World;
}

namespace game {

class VantixRewardedAds {
public:
    explicit VantixRewardedAds(engine::World& io_world);
    // Subscribes to the facade's ready changes; a second call does nothing more.
    bool Setup();
    bool ShowAd();
    bool IsAdReady() const;
    bool IsAdPlaying() const { return m_isAdPlaying; }

private:
    engine::World& m_world;
    bool m_setup = false;
    bool m_isAdPlaying = false;
};

} // namespace game
