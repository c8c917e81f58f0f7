/*
 * Answers per-channel lookups from constant tables, giving 0 for a channel outside them, and hands
 * out pointers to mute lists that live until the program ends.
 */
#include "framework/media/ExtendedAudioChannels.h"

namespace game {
namespace {

// The upper bound is inclusive because both tables carry an entry for TOTAL.
bool IsTableIndex(AudioChannels in_channel) {
    return static_cast<int>(in_channel) >= 0 && static_cast<int>(in_channel) <= static_cast<int>(AudioChannels::TOTAL);
}

} // namespace

int ExtendedAudioChannels::GetLimit(AudioChannels in_channel) {
    return IsTableIndex(in_channel) ? k_channelLimits[static_cast<int>(in_channel)] : 0;
}

float ExtendedAudioChannels::GetVolume(AudioChannels in_channel) {
    return IsTableIndex(in_channel) ? k_channelVolumes[static_cast<int>(in_channel)] : 0.0f;
}

const std::vector<AudioChannels>* ExtendedAudioChannels::GetAudioChannelsToMute(AudioMuteMode in_muteMode) {
    // Empty means there is nothing to silence, while null is kept for a mode not listed below.
    static const std::vector<AudioChannels> k_unmuted;
    static const std::vector<AudioChannels> k_muted{AudioChannels::TOTAL};
    switch (in_muteMode) {
    case AudioMuteMode::UNMUTED: return &k_unmuted;
    case AudioMuteMode::MUTED: return &k_muted;
    default: return nullptr;
    }
}

} // namespace game
