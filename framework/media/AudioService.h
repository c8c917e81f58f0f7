#pragma once
// The global service through which all sound is played. Callers name a sound by its id (an
// entry of a loaded audio bank) and get an instance id back, with which they stop it, move it,
// change or fade its volume, or ask whether it still plays. The service keeps a fixed pool of
// sources per channel under the object "AudioSources", limits the instances of each sound,
// refuses a second start of a sound in the same frame, steals the oldest one-shot voice of a
// full channel, varies pitch at random, mixes global × base × level volumes, mutes, cross-fades,
// and loads and unloads banks.
//
// Registered by the global director after InputService and owned by its registry for the whole
// run. Failures are silent answers: k_invalidAudioId, 0, false or nothing. Main thread only.

#include "framework/core/Pool.h"
#include "framework/core/Service.h"
#include "framework/media/AudioChannelData.h"
#include "framework/media/AudioChannels.h"
#include "framework/media/AudioClipData.h"
#include "framework/tween/FloatTween.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class AudioBankResource;

class AudioService final : public Service {
public:
    using AudioPlayMode = game::AudioPlayMode;
    using VolumeCallback = std::function<void(int in_audioInstanceId)>;

    static constexpr float k_smallPitchVariance = 0.05946f;
    static constexpr float k_largePitchVariance = 0.12245f;
    static constexpr float k_smallVariances[2] = {-k_smallPitchVariance, k_smallPitchVariance};
    static constexpr float k_largePitchVariances[2] = {-k_largePitchVariance, k_largePitchVariance};
    static constexpr std::string_view k_audioSourcesContainer = "AudioSources";
    static constexpr std::string_view k_audioSourcePrefab = "AudioSourcePrefab";
    static constexpr float k_repeatPlayLimiter = 0.0f;
    static constexpr int k_invalidAudioId = std::numeric_limits<int>::min();
    static constexpr int k_playingAudioPoolCapacity = 50;

    // One playing instance: its id, its sound, the source it plays on and its volume fade.
    class PlayingAudioData final : public PooledItem {
    public:
        int m_identifier = k_invalidAudioId;
        AudioClipData* m_audioClipData = nullptr;
        PoolHandle<PooledAudioSource> m_pooledAudioSource;
        AudioService* m_activeService = nullptr;
        std::optional<FloatTween> m_volumeTransition;
        VolumeCallback m_volumeCallback;
        bool m_countedDown = false;  // its sound's instance count no longer includes it (a cross-fade out)

    protected:
        void OnPooledItemReset() override;
    };

    // Builds the sources under the global director's transform; needs a running World.
    AudioService();
    ~AudioService() override;

    // --- Playing
    int Play2DSound(std::string_view in_soundId, int64_t in_timeSamples = 0);
    int Play3DSound(std::string_view in_soundId, const glm::vec3& in_position, int64_t in_timeSamples = 0);
    // Starts one instance; its id, or k_invalidAudioId when refused.
    int PlaySound(std::string_view in_soundId, bool in_is3D, const glm::vec3& in_position, int64_t in_timeSamples);
    void StopSound(int in_soundInstanceId) { StopSound(in_soundInstanceId, true); }
    // Stops and releases the instance; in_reduceInstanceCount counts its sound down, unless a
    // cross-fade already has: every instance is counted down once.
    void StopSound(int in_soundInstanceId, bool in_reduceInstanceCount);
    void StopChannel(AudioChannels in_channel);

    // --- Queries
    // Ids of the playing instances of the sound, newest first.
    std::vector<int> GetAudioInstanceIds(std::string_view in_soundId) const;
    // The sound's record, or null. Valid until its bank is unloaded.
    AudioClipData* GetAudioClipData(std::string_view in_soundID) const;
    void UpdateSoundPosition(int in_soundInstanceId, const glm::vec3& in_position);
    float GetSoundVolume(int in_soundInstanceId) const;
    // Sets the instance to level in_volume, unless its channel is muted.
    void SetSoundVolume(int in_soundInstanceId, float in_volume);
    bool IsSoundPlaying(int in_audioInstanceId) const;
    int64_t GetSoundTimeSample(int in_audioInstanceId) const;

    // --- Volumes and muting
    AudioMuteMode GetMuteMode() const { return m_muteMode; }
    void SetMuteMode(AudioMuteMode in_muteMode);
    // Clamped to [0, 1]; every playing instance of the channel goes to global × base × it.
    void SetChannelVolume(AudioChannels in_channel, float in_volume);
    float GetChannelVolume(AudioChannels in_channel) const;
    float GetGlobalVolume() const { return m_globalVolume; }
    // Unclamped; every playing instance is re-applied.
    void SetGlobalVolume(float in_volume);
    void MuteChannel(AudioChannels in_channel);
    void UnmuteChannel(AudioChannels in_channel);
    void MuteAll();
    void UnmuteAll();
    void MuteAllChannelsExcept(AudioChannels in_channel);
    void UnmuteAllChannelsExcept(AudioChannels in_channel);

    // --- Banks
    // Reads the bank and turns its entries into sounds; a missing or broken bank loads nothing.
    void LoadAudioBank(std::string_view in_bankFilepath);
    void CreateAudioData(const AudioBankResource& in_resource);
    // Drops the bank's references; sounds no other bank holds are stopped and unloaded.
    void UnloadAudioBank(std::string_view in_bankName);

    // --- Fades
    // Fades the first instance out (then stops it) and the second in from 0 to in_targetVolume
    // (-1: the channel's volume).
    void CrossFade(int in_audioInstanceIdToStop, int in_audioInstanceIdToStart, float in_duration, float in_targetVolume);
    // Fades an instance to a level (-1: the channel's volume); the callback runs once it ends.
    void SetSoundVolumeTransition(int in_audioInstanceId, float in_duration, float in_targetVolume,
                                  VolumeCallback in_callback = nullptr);

protected:
    void OnUnregister() override;
    void ServiceUpdate() override;

private:
    PlayingAudioData* FindPlaying(int in_id) const;
    AudioChannelData& Channel(AudioChannels in_channel) const { return *m_audioChannels[static_cast<std::size_t>(in_channel)]; }
    bool IsChannelMuted(AudioChannels in_channel) const;
    void ApplyChannelVolume(AudioChannels in_channel);
    PoolHandle<PooledAudioSource> TakeSource(AudioChannels in_channel);
    float NextPitch(AudioClipData::PitchMode in_mode);
    void ReleaseClips(AudioClipData& io_sound);
    void StopAll();

    float m_globalVolume = 1.0f;
    AudioMuteMode m_muteMode = AudioMuteMode::UNMUTED;
    int m_identifierGenerator = k_invalidAudioId;
    std::array<std::unique_ptr<AudioChannelData>, k_audioChannelCount> m_audioChannels;
    std::map<std::string, std::unique_ptr<AudioClipData>, std::less<>> m_audioClipFiles;
    Pool<PlayingAudioData> m_playingAudioPool;
    std::unordered_map<int, PoolHandle<PlayingAudioData>> m_playingAudioDictionary;  // holds the records out
    std::array<std::vector<PlayingAudioData*>, k_audioChannelCount> m_playingAudioList;
    std::vector<int> m_walkScratch;  // ids visited by ServiceUpdate, reused every frame
    std::vector<int> m_stopScratch;
    std::mt19937 m_random;
};

} // namespace game
