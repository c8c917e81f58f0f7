#pragma once
// Fixed per-channel tables: how many sources each channel has, its default volume, and which
// channels each mute mode silences. Static and constant.

#include "framework/media/AudioChannels.h"

#include <vector>

namespace game {

class ExtendedAudioChannels {
public:
    // Indexed by AudioChannels, TOTAL included.
    static constexpr int k_channelLimits[] = {5, 2, 5, 5, 0};
    static constexpr float k_channelVolumes[] = {1.0f, 0.4f, 0.9f, 1.0f, 0.0f};

    static int GetLimit(AudioChannels in_channel);
    static float GetVolume(AudioChannels in_channel);
    // The channels the mode silences ([TOTAL] meaning all), or null for a mode without entry.
    static const std::vector<AudioChannels>* GetAudioChannelsToMute(AudioMuteMode in_muteMode);
};

} // namespace game
