/*
 * Plays sounds by id on pooled sources, one pool per channel, and tracks each playing instance
 * until it ends. Loading a bank fills m_audioClipFiles; PlaySound looks a sound up there, takes a
 * source and enters a record in both the channel's list and the id dictionary, and StopSound
 * undoes all of it. ServiceUpdate advances fades and collects voices that have finished. Records
 * point straight at their sound, so instances must be stopped before a sound is erased.
 */
#include "framework/media/AudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/AssetBundleService.h"
#include "framework/media/AudioBankResource.h"
#include "framework/media/ExtendedAudioChannels.h"

#include <algorithm>

namespace game {
namespace {

// Leaves out TOTAL, so each value here is a valid index into the per-channel arrays.
constexpr AudioChannels k_channels[] = {AudioChannels::UI, AudioChannels::MUSIC, AudioChannels::SFX, AudioChannels::AMBIENT};

// Guards those array accesses: a channel can come from a bank file or a caller, and TOTAL (4) or a
// negative value would index outside them.
bool IsChannel(AudioChannels in_channel) {
    return static_cast<int>(in_channel) >= 0 && static_cast<int>(in_channel) < k_audioChannelCount;
}

} // namespace

// Brings a record back to its blank state for reuse. A leftover m_countedDown would make StopSound
// skip the count of the next sound to use the record, and that sound would slowly run out of
// instances.
void AudioService::PlayingAudioData::OnPooledItemReset() {
    m_identifier = k_invalidAudioId;
    m_audioClipData = nullptr;
    m_pooledAudioSource = nullptr;
    m_activeService = nullptr;
    m_volumeTransition.reset();
    m_volumeCallback = nullptr;
    m_countedDown = false;
}

// ---------------------------------------------------------------------------------------------
// Start-up

AudioService::AudioService()
    : m_playingAudioPool("AudioInstancesPool", k_playingAudioPoolCapacity, true), m_random(std::random_device{}()) {
    engine::World& world = *engine::World::Current();
    // Registered while the global director is created, so its transform is already recorded.
    engine::Transform* parent = GlobalDirector::GetGlobalDirectorTransform();
    engine::SceneObject& container =
        world.CreateObject(std::string(k_audioSourcesContainer), parent != nullptr ? &parent->GetObject() : nullptr);
    container.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // This local reference keeps the template alive while the loop below hands out pointers into
    // it; AudioChannelData forgets its pointer before its constructor returns.
    std::shared_ptr<engine::JsonAsset> sourceTemplate =
        AssetBundleService::LoadResource<engine::JsonAsset>(k_audioSourcePrefab, ".prefab");
    if (sourceTemplate == nullptr) {
        engine::Log::Error("AudioService::AudioService", "template '{}' is missing; no sound can play",
                           k_audioSourcePrefab);
    }
    for (AudioChannels channel : k_channels) {
        engine::SceneObject& node = world.CreateObject(std::string(engine::EnumToName(channel)), &container);
        node.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        m_audioChannels[static_cast<std::size_t>(channel)] = std::make_unique<AudioChannelData>(
            channel, node, sourceTemplate != nullptr ? &sourceTemplate->m_json : nullptr, k_audioSourcePrefab);
        // A voice needs a source, so the list cannot outgrow the channel's limit and does not
        // reallocate during play.
        m_playingAudioList[static_cast<std::size_t>(channel)].reserve(
            static_cast<std::size_t>(ExtendedAudioChannels::GetLimit(channel)));
    }
    // Every source of every channel can be visited in one walk without growing.
    std::size_t sources = 0;
    for (AudioChannels channel : k_channels) sources += static_cast<std::size_t>(ExtendedAudioChannels::GetLimit(channel));
    m_walkScratch.reserve(sources);
    m_stopScratch.reserve(sources);
    m_playingAudioDictionary.reserve(k_playingAudioPoolCapacity);
    // Has to come after the loop, because setting a mute mode writes volumes into the channels
    // just created.
    SetMuteMode(AudioMuteMode::UNMUTED);
}

AudioService::~AudioService() = default;

// ---------------------------------------------------------------------------------------------
// Playing

int AudioService::Play2DSound(std::string_view in_soundId, int64_t in_timeSamples) {
    return PlaySound(in_soundId, false, glm::vec3(0.0f), in_timeSamples);
}

int AudioService::Play3DSound(std::string_view in_soundId, const glm::vec3& in_position, int64_t in_timeSamples) {
    return PlaySound(in_soundId, true, in_position, in_timeSamples);
}

PoolHandle<PooledAudioSource> AudioService::TakeSource(AudioChannels in_channel) {
    return Channel(in_channel).m_audioPool.GetItem();
}

float AudioService::NextPitch(AudioClipData::PitchMode in_mode) {
    const float* range = nullptr;
    if (in_mode == AudioClipData::PitchMode::SMALL_VARIANCE) range = k_smallVariances;
    if (in_mode == AudioClipData::PitchMode::LARGE_VARIANCE) range = k_largePitchVariances;
    if (range == nullptr) return 1.0f;
    return 1.0f + std::uniform_real_distribution<float>(range[0], range[1])(m_random);
}

// Applies the checks that can refuse a play, secures a source, starts it and only then updates the
// sound's time and count. A refused call therefore neither restarts the repeat limiter nor uses up
// an instance.
int AudioService::PlaySound(std::string_view in_soundId, bool in_is3D, const glm::vec3& in_position,
                            int64_t in_timeSamples) {
    AudioClipData* sound = GetAudioClipData(in_soundId);
    // A sound whose clips all failed to load has nothing to play.
    if (sound == nullptr || sound->m_audioClip.empty()) return k_invalidAudioId;
    const float now = Time::GetUnscaledTime();
    // The limit is per sound id and uses unscaled time, so slowing the game does not stretch it.
    // Two calls that read the same time count as a repeat and the second is refused. As the last
    // time starts at 0, a play within the first k_repeatPlayLimiter of the clock is refused too.
    if (now <= sound->m_lastPlayedTime + k_repeatPlayLimiter) return k_invalidAudioId;
    // A maximum of 0 refuses at once, since 0 >= 0. Voices being faded out by CrossFade are no
    // longer in this count.
    if (sound->m_currentPlayingInstances >= sound->m_maxPlayingInstances) return k_invalidAudioId;

    const AudioChannels channel = sound->m_channel;
    PoolHandle<PooledAudioSource> source = TakeSource(channel);
    if (source == nullptr) {
        // Steal the oldest voice of the channel that does not loop.
        const std::vector<PlayingAudioData*>& playing = m_playingAudioList[static_cast<std::size_t>(channel)];
        // New records are appended to the list, so the first match is the one that started
        // earliest.
        auto oldest = std::find_if(playing.begin(), playing.end(), [](const PlayingAudioData* in_record) {
            return in_record->m_audioClipData->m_playMode != AudioPlayMode::LOOPING;
        });
        // Loops are not sacrificed: when all voices of the channel loop, the new sound is dropped.
        if (oldest == playing.end()) return k_invalidAudioId;
        // Returns the stolen source to the channel's pool, which is what lets the second
        // TakeSource succeed. The iterator is invalid after this call.
        StopSound((*oldest)->m_identifier, true);
        source = TakeSource(channel);
        if (source == nullptr) return k_invalidAudioId;
    }

    const float pitch = NextPitch(sound->m_pitchMode);
    std::shared_ptr<engine::AudioClip> clip = sound->GetRandomClip(m_random);
    // The three volumes multiply: global 1, base 0.5 and channel 0.8 give 0.4. On a muted channel
    // the product is 0, yet the voice still runs and occupies a source and an instance.
    source->Play(std::move(clip), in_is3D, in_position, m_globalVolume * sound->m_baseVolume * Channel(channel).m_channelVolume,
                 sound->m_playMode == AudioPlayMode::LOOPING, pitch, in_timeSamples);
    sound->m_lastPlayedTime = now;
    ++sound->m_currentPlayingInstances;

    PoolHandle<PlayingAudioData> record = m_playingAudioPool.GetItem();
    record->m_identifier = ++m_identifierGenerator;
    record->m_audioClipData = sound;
    record->m_pooledAudioSource = std::move(source);
    record->m_activeService = this;
    // The list holds plain pointers, while the handle goes into the dictionary; StopSound has to
    // remove both entries together.
    m_playingAudioList[static_cast<std::size_t>(channel)].push_back(record.Get());
    // Read before the handle is moved into the dictionary, after which record can no longer be
    // used.
    const int id = record->m_identifier;
    m_playingAudioDictionary.emplace(id, std::move(record));
    return id;
}

// Ends one instance and removes every trace of it; an unknown or finished id does nothing. The id
// is taken by value because callers pass the record's own m_identifier, which is reset along the
// way while the dictionary erase at the end still needs it.
void AudioService::StopSound(int in_soundInstanceId, bool in_reduceInstanceCount) {
    PlayingAudioData* record = FindPlaying(in_soundInstanceId);
    if (record == nullptr) return;
    // Fetched first, as returning the record to its pool clears its pointer to the sound.
    AudioClipData& sound = *record->m_audioClipData;
    // Returning stops and resets the source; the record's handle to it goes stale.
    if (PooledAudioSource* source = record->m_pooledAudioSource.Get()) Channel(sound.m_channel).m_audioPool.ReturnToPool(*source);
    // CrossFade lowers the count when its fade starts and sets m_countedDown, so the same voice is
    // not subtracted twice.
    if (in_reduceInstanceCount && !record->m_countedDown) --sound.m_currentPlayingInstances;
    std::erase(m_playingAudioList[static_cast<std::size_t>(sound.m_channel)], record);
    m_playingAudioPool.ReturnToPool(*record);
    m_playingAudioDictionary.erase(in_soundInstanceId);
}

void AudioService::StopChannel(AudioChannels in_channel) {
    if (!IsChannel(in_channel)) return;
    // StopSound erases from this very list, so the loop rereads the front until nothing is left
    // instead of iterating.
    std::vector<PlayingAudioData*>& playing = m_playingAudioList[static_cast<std::size_t>(in_channel)];
    while (!playing.empty()) StopSound(playing.front()->m_identifier, true);
}

void AudioService::StopAll() {
    for (AudioChannels channel : k_channels) StopChannel(channel);
}

// ---------------------------------------------------------------------------------------------
// Queries

AudioService::PlayingAudioData* AudioService::FindPlaying(int in_id) const {
    auto found = m_playingAudioDictionary.find(in_id);
    // Null stands for an id that has ended or was never issued; the callers turn it into a no-op
    // or a neutral result, so stale ids may be passed freely.
    return found != m_playingAudioDictionary.end() ? found->second.Get() : nullptr;
}

// Lists the newest instance first: voices started as 4, 7 and 9 come back as 9, 7, 4. The result
// is a separate copy, so a caller may stop the instances while walking it.
std::vector<int> AudioService::GetAudioInstanceIds(std::string_view in_soundId) const {
    std::vector<int> ids;
    const AudioClipData* sound = GetAudioClipData(in_soundId);
    if (sound == nullptr) return ids;
    const std::vector<PlayingAudioData*>& playing = m_playingAudioList[static_cast<std::size_t>(sound->m_channel)];
    for (auto it = playing.rbegin(); it != playing.rend(); ++it) {
        if ((*it)->m_audioClipData == sound) ids.push_back((*it)->m_identifier);
    }
    return ids;
}

AudioClipData* AudioService::GetAudioClipData(std::string_view in_soundID) const {
    auto found = m_audioClipFiles.find(in_soundID);
    // The pointer stays valid while other sounds are added, because each sound is held through its
    // own allocation; it ends when UnloadAudioBank or OnUnregister erases the sound.
    return found != m_audioClipFiles.end() ? found->second.get() : nullptr;
}

void AudioService::UpdateSoundPosition(int in_soundInstanceId, const glm::vec3& in_position) {
    if (PlayingAudioData* record = FindPlaying(in_soundInstanceId)) record->m_pooledAudioSource->SetPosition(in_position);
}

float AudioService::GetSoundVolume(int in_soundInstanceId) const {
    const PlayingAudioData* record = FindPlaying(in_soundInstanceId);
    return record != nullptr ? record->m_pooledAudioSource->GetVolume() : 0.0f;
}

// Here in_volume takes the place of the channel volume in the product. The setting is temporary:
// the next change of channel or global volume overwrites it.
void AudioService::SetSoundVolume(int in_soundInstanceId, float in_volume) {
    PlayingAudioData* record = FindPlaying(in_soundInstanceId);
    if (record == nullptr || IsChannelMuted(record->m_audioClipData->m_channel)) return;
    record->m_pooledAudioSource->SetVolume(m_globalVolume * record->m_audioClipData->m_baseVolume * in_volume);
}

bool AudioService::IsSoundPlaying(int in_audioInstanceId) const {
    const PlayingAudioData* record = FindPlaying(in_audioInstanceId);
    return record != nullptr && record->m_pooledAudioSource->IsPlaying();
}

int64_t AudioService::GetSoundTimeSample(int in_audioInstanceId) const {
    const PlayingAudioData* record = FindPlaying(in_audioInstanceId);
    return record != nullptr ? record->m_pooledAudioSource->GetTimeSample() : 0;
}

// ---------------------------------------------------------------------------------------------
// Volumes and muting

bool AudioService::IsChannelMuted(AudioChannels in_channel) const {
    // Answers from the current mute mode, not from the volumes: a channel silenced through
    // MuteChannel alone is not reported as muted.
    const std::vector<AudioChannels>* muted = ExtendedAudioChannels::GetAudioChannelsToMute(m_muteMode);
    if (muted == nullptr) return false;
    return std::find_if(muted->begin(), muted->end(), [in_channel](AudioChannels in_muted) {
               return in_muted == AudioChannels::TOTAL || in_muted == in_channel;
           }) != muted->end();
}

void AudioService::SetMuteMode(AudioMuteMode in_muteMode) {
    const std::vector<AudioChannels>* muted = ExtendedAudioChannels::GetAudioChannelsToMute(in_muteMode);
    // A mode without a list changes nothing, and the previous mode stays in force.
    if (muted == nullptr) return;
    if (muted->empty()) {
        UnmuteAll();
    } else if (std::find(muted->begin(), muted->end(), AudioChannels::TOTAL) != muted->end()) {
        MuteAll();
    } else {
        // A mixed list sets every channel one way or the other: with only MUSIC listed, MUSIC goes
        // to 0 and UI, SFX and AMBIENT return to their configured volumes, whatever the previous
        // mode had muted.
        for (AudioChannels channel : k_channels) {
            const bool mute = std::find(muted->begin(), muted->end(), channel) != muted->end();
            if (mute) {
                MuteChannel(channel);
            } else {
                UnmuteChannel(channel);
            }
        }
    }
    m_muteMode = in_muteMode;
}

// Rewrites the volume of every voice on the channel, including those set one by one through
// SetSoundVolume. A voice with a running fade gets its fade value back at the next ServiceUpdate.
void AudioService::ApplyChannelVolume(AudioChannels in_channel) {
    const float channelVolume = Channel(in_channel).m_channelVolume;
    for (PlayingAudioData* record : m_playingAudioList[static_cast<std::size_t>(in_channel)]) {
        record->m_pooledAudioSource->SetVolume(m_globalVolume * record->m_audioClipData->m_baseVolume * channelVolume);
    }
}

void AudioService::SetChannelVolume(AudioChannels in_channel, float in_volume) {
    if (!IsChannel(in_channel)) return;
    // Values outside 0 to 1 are pulled in, so 1.5 is stored as 1; the global volume is stored as
    // given.
    Channel(in_channel).m_channelVolume = std::clamp(in_volume, 0.0f, 1.0f);
    ApplyChannelVolume(in_channel);
}

float AudioService::GetChannelVolume(AudioChannels in_channel) const {
    return IsChannel(in_channel) ? Channel(in_channel).m_channelVolume : 0.0f;
}

void AudioService::SetGlobalVolume(float in_volume) {
    m_globalVolume = in_volume;
    for (AudioChannels channel : k_channels) ApplyChannelVolume(channel);
}

void AudioService::MuteChannel(AudioChannels in_channel) { SetChannelVolume(in_channel, 0.0f); }

// Restores the configured volume, not the one in use before muting, so an earlier SetChannelVolume
// is lost.
void AudioService::UnmuteChannel(AudioChannels in_channel) {
    SetChannelVolume(in_channel, ExtendedAudioChannels::GetVolume(in_channel));
}

void AudioService::MuteAll() {
    for (AudioChannels channel : k_channels) MuteChannel(channel);
}

void AudioService::UnmuteAll() {
    for (AudioChannels channel : k_channels) UnmuteChannel(channel);
}

// The named channel is left at its present volume, not unmuted. Passing TOTAL matches none of the
// channels and mutes them all.
void AudioService::MuteAllChannelsExcept(AudioChannels in_channel) {
    for (AudioChannels channel : k_channels) {
        if (channel != in_channel) MuteChannel(channel);
    }
}

void AudioService::UnmuteAllChannelsExcept(AudioChannels in_channel) {
    for (AudioChannels channel : k_channels) {
        if (channel != in_channel) UnmuteChannel(channel);
    }
}

// ---------------------------------------------------------------------------------------------
// Banks

void AudioService::LoadAudioBank(std::string_view in_bankFilepath) {
    // The bank object lives only for this call; what the sounds need is copied out of it.
    const AudioBankResource bank{std::string(in_bankFilepath)};
    if (!bank.IsLoaded()) return;  // logged by the bank
    const std::size_t before = m_audioClipFiles.size();
    CreateAudioData(bank);
    engine::Log::Info("AudioService::LoadAudioBank", "bank '{}': {} entries, {} new sounds", in_bankFilepath,
                      bank.GetAudioData().size(), m_audioClipFiles.size() - before);
}

// Judges each entry on its own, so one bad entry costs only itself and the rest of the bank still
// loads.
void AudioService::CreateAudioData(const AudioBankResource& in_resource) {
    const std::string& bankId = in_resource.GetAudioBankIdentifier();
    for (const AudioBankResource::AudioMetaData& entry : in_resource.GetAudioData()) {
        if (entry.m_id.empty()) {
            engine::Log::Warning("AudioService::CreateAudioData", "bank '{}' has an entry without \"Id\"; skipped", bankId);
            continue;
        }
        // TOTAL names no channel: such a sound would have no sources to play on.
        if (!IsChannel(entry.m_channel)) {
            engine::Log::Warning("AudioService::CreateAudioData", "'{}' in bank '{}' names no playable channel; skipped",
                                 entry.m_id, bankId);
            continue;
        }
        if (AudioClipData* known = GetAudioClipData(entry.m_id)) {
            // Only the same sound (same channel, every known path listed) gains the reference.
            const bool samePaths = std::all_of(known->m_audioClipPaths.begin(), known->m_audioClipPaths.end(),
                                               [&entry](const std::string& in_path) {
                                                   return std::find(entry.m_resourcePaths.begin(),
                                                                    entry.m_resourcePaths.end(),
                                                                    in_path) != entry.m_resourcePaths.end();
                                               });
            // Known paths a and b accept an entry listing a, b and c, though c is not loaded, and
            // reject one listing only a. An id repeated within the same bank also ends here and
            // adds nothing, as the references form a set.
            if (known->m_channel == entry.m_channel && samePaths) {
                known->AddBankReference(bankId);
            } else {
                engine::Log::Warning("AudioService::CreateAudioData",
                                     "'{}' in bank '{}' differs from the sound already loaded; entry ignored",
                                     entry.m_id, bankId);
            }
            continue;
        }
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (const std::string& path : entry.m_resourcePaths) {
            std::shared_ptr<engine::AudioClip> clip = AssetBundleService::LoadResource<engine::AudioClip>(path, ".wav");
            if (clip != nullptr) {
                clips.push_back(std::move(clip));
            } else {
                engine::Log::Warning("AudioService::CreateAudioData", "clip '{}' of '{}' is missing; left out", path,
                                     entry.m_id);
            }
        }
        // The sound is stored all the same, so its id stays taken and its bank reference is
        // tracked; PlaySound refuses it because the clip list is empty.
        if (clips.empty()) {
            engine::Log::Warning("AudioService::CreateAudioData", "'{}' in bank '{}' has no clip that loads; it never plays",
                                 entry.m_id, bankId);
        }
        // All listed paths are kept, including those that failed to load, since later banks are
        // compared against them and ReleaseClips walks them.
        m_audioClipFiles.emplace(entry.m_id, std::make_unique<AudioClipData>(
                                                 entry.m_resourcePaths, std::move(clips), bankId, entry.m_maxNumberInstances,
                                                 entry.m_channel, entry.m_looping ? AudioPlayMode::LOOPING : AudioPlayMode::ONCE,
                                                 entry.m_pitchMode, entry.m_volume));
    }
}

void AudioService::ReleaseClips(AudioClipData& io_sound) {
    // Dropping every holder frees the samples; a clip another sound shares stays with that sound.
    for (const std::string& path : io_sound.m_audioClipPaths) AssetBundleService::ReleaseResource<engine::AudioClip>(path);
    // Both callers stop the sound's voices before releasing, so no instance is still playing from
    // these clips.
    io_sound.m_audioClip.clear();
}

// The name must equal the path given to LoadAudioBank, because that string is the stored
// reference. Sounds that do not carry it are passed over.
void AudioService::UnloadAudioBank(std::string_view in_bankName) {
    const std::string bank(in_bankName);
    std::vector<std::string> removed;
    for (auto& [id, sound] : m_audioClipFiles) {
        if (!sound->HasBankReference(bank)) continue;
        // Another bank still lists the sound, so only this reference goes: with A and B, unloading
        // A leaves B, and playing voices carry on.
        if (sound->GetNumberReferences() >= 2) {
            sound->RemoveReference(bank);
            continue;
        }
        const std::vector<int> playing = GetAudioInstanceIds(id);
        // Must precede the release and the erase, as the playing records point at this sound.
        for (int instance : playing) StopSound(instance, true);
        ReleaseClips(*sound);
        // Erasing is put off until after the loop, because removing the current element would
        // invalidate the iteration.
        removed.push_back(id);
    }
    for (const std::string& id : removed) m_audioClipFiles.erase(id);
}

// ---------------------------------------------------------------------------------------------
// Fades

void AudioService::SetSoundVolumeTransition(int in_audioInstanceId, float in_duration, float in_targetVolume,
                                            VolumeCallback in_callback) {
    PlayingAudioData* record = FindPlaying(in_audioInstanceId);
    if (record == nullptr) return;
    // Exactly -1 means "fade to the channel's volume as it is now"; a later change of that volume
    // does not move the target.
    const float target = in_targetVolume == -1.0f ? Channel(record->m_audioClipData->m_channel).m_channelVolume : in_targetVolume;
    // The tween runs along the time axis: started at 10 with a duration of 2, it spans 10 to 12,
    // and ServiceUpdate pushes it forward by each frame's delta.
    const float now = Time::GetTime();
    // Replaces a fade already running on this voice; that fade's callback is overwritten below
    // without being called.
    record->m_volumeTransition.emplace(now, now + in_duration, record->m_pooledAudioSource->GetVolume(), target,
                                       EasingType::LINEAR, EasingOption::NORMAL, 1);
    record->m_volumeCallback = std::move(in_callback);
}

void AudioService::CrossFade(int in_audioInstanceIdToStop, int in_audioInstanceIdToStart, float in_duration,
                             float in_targetVolume) {
    // Either id may be stale: without an old voice this is a plain fade-in, without a new one a
    // plain fade-out.
    if (PlayingAudioData* old = FindPlaying(in_audioInstanceIdToStop)) {
        // Counted down now, so the same sound may start again while this one fades; a stop while
        // it fades (its channel stopped, a one-shot ending) does not count it again.
        if (!old->m_countedDown) --old->m_audioClipData->m_currentPlayingInstances;
        // A second cross-fade of the same voice finds this set and leaves the count alone.
        old->m_countedDown = true;
        SetSoundVolumeTransition(in_audioInstanceIdToStop, in_duration, 0.0f,
                                 [this](int in_id) { StopSound(in_id, false); });
    }
    // Comes before the transition, which takes its starting level from the source, so the new
    // voice rises from silence.
    SetSoundVolume(in_audioInstanceIdToStart, 0.0f);
    SetSoundVolumeTransition(in_audioInstanceIdToStart, in_duration, in_targetVolume);
}

// ---------------------------------------------------------------------------------------------
// Service hooks

void AudioService::ServiceUpdate() {
    // Fades follow the GAME time channel, unlike the repeat limiter, which uses unscaled time.
    const float delta = Time::GetDeltaTime(TimeChannel::GAME);
    m_stopScratch.clear();
    for (AudioChannels channel : k_channels) {
        // Walk by id: a fade's callback may stop instances (the cross-fade's does).
        m_walkScratch.clear();
        for (const PlayingAudioData* record : m_playingAudioList[static_cast<std::size_t>(channel)]) {
            m_walkScratch.push_back(record->m_identifier);
        }
        for (int id : m_walkScratch) {
            // Looked up afresh, since a callback run for an earlier id may have stopped this one.
            PlayingAudioData* record = FindPlaying(id);
            if (record == nullptr) continue;
            // A voice that has ended is only noted here and stopped after the walk. If it still
            // had a fade, that fade's callback is not called.
            if (!record->m_pooledAudioSource->IsPlaying()) {
                m_stopScratch.push_back(id);
                continue;
            }
            if (!record->m_volumeTransition) continue;
            FloatTween& tween = *record->m_volumeTransition;
            tween.UpdateWithDeltaX(delta);
            // The fade value stands in for the channel volume: global 1, base 0.5 and a tween
            // value of 0.6 give 0.3.
            record->m_pooledAudioSource->SetVolume(m_globalVolume * record->m_audioClipData->m_baseVolume * tween.GetValue());
            if (tween.IsFinished()) {
                // Fade and callback are taken off the record before the call. The callback may
                // stop this voice, which resets the record and would destroy the function while it
                // runs, or start a new fade, which clearing afterwards would wipe out. Neither
                // tween nor record may be used after the call.
                record->m_volumeTransition.reset();
                VolumeCallback callback = std::move(record->m_volumeCallback);
                record->m_volumeCallback = nullptr;
                if (callback) callback(id);
            }
        }
    }
    // An id that a callback has stopped in the meantime is simply not found.
    for (int id : m_stopScratch) StopSound(id, true);
}

// Tears down from the voices outwards: StopAll needs the channels, records and sounds intact, and
// the sounds go last because records point at them. The channels end at volume 0.
void AudioService::OnUnregister() {
    StopAll();
    for (std::unique_ptr<AudioChannelData>& channel : m_audioChannels) channel->ResetAudioChannel();
    for (std::vector<PlayingAudioData*>& playing : m_playingAudioList) playing.clear();
    m_playingAudioPool.PoolReset();
    m_playingAudioDictionary.clear();
    for (auto& [id, sound] : m_audioClipFiles) ReleaseClips(*sound);
    m_audioClipFiles.clear();
}

} // namespace game
