/*
 * Builds the record of one sound and picks which of its clips plays next, remembering the last
 * index so that consecutive plays differ. The record starts with one bank reference, that of the
 * bank that created it.
 */
#include "framework/media/AudioClipData.h"

#include "engine/audio/AudioClip.h"

namespace game {

AudioClipData::AudioClipData(std::vector<std::string> in_audioClipPaths,
                             std::vector<std::shared_ptr<engine::AudioClip>> in_audioClips,
                             const std::string& in_bankIdentifier, int in_maxPlayingInstances, AudioChannels in_channel,
                             AudioPlayMode in_playMode, PitchMode in_pitchMode, float in_baseVolume)
    : m_audioClipPaths(std::move(in_audioClipPaths)), m_audioClip(std::move(in_audioClips)), m_channel(in_channel),
      m_playMode(in_playMode), m_pitchMode(in_pitchMode), m_baseVolume(in_baseVolume),
      m_bankReferences{in_bankIdentifier}, m_maxPlayingInstances(in_maxPlayingInstances) {}

std::shared_ptr<engine::AudioClip> AudioClipData::GetRandomClip(std::mt19937& io_random) {
    const int count = static_cast<int>(m_audioClip.size());
    if (count == 0) return nullptr;
    int index = std::uniform_int_distribution<int>(0, count - 1)(io_random);
    // A repeat moves on to the next clip and wraps at the end: with 3 clips and last index 2, a
    // draw of 2 becomes 0, while 0 and 1 stand. A single clip has no alternative and repeats.
    if (count > 1 && index == m_lastSelectionIndex) index = index + 1 == count ? 0 : index + 1;
    m_lastSelectionIndex = index;
    return m_audioClip[static_cast<std::size_t>(index)];
}

} // namespace game
