/*
 * Connects the mixer to SDL's audio output. Open asks SDL for the mixer's own rate and channel
 * layout and then starts the callback, which passes each of SDL's buffers straight to Mix. Close
 * undoes those steps in reverse, and m_mixer is set exactly while m_device is nonzero.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

bool AudioDevice::Open(AudioMixer& in_mixer) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("AudioDevice::Open", "SDL audio cannot start ({}); the game runs silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::k_sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::k_outputChannels;
    // Frames per callback: 1024 at 48000 Hz is about 21 ms of sound.
    wanted.samples = 1024;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = &in_mixer;
    // No allowed changes: SDL converts our format to the device's when they differ.
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        Log::Warning("AudioDevice::Open", "no audio output ({}); the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_mixer = &in_mixer;
    // Set while the device is still paused, so AdvanceWithoutDevice has stopped before the
    // callback starts; otherwise both would move the voices forward.
    m_mixer->SetDeviceAttached(true);
    SDL_PauseAudioDevice(m_device, 0);
    Log::Info("AudioDevice::Open", "'{}' at {} Hz, {} frames a block", SDL_GetCurrentAudioDriver(), obtained.freq,
              obtained.samples);
    return true;
}

void AudioDevice::Close() {
    if (m_device == 0) return;
    // Closing waits for a running callback, so the mixer is not touched afterwards.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_mixer->SetDeviceAttached(false);
    m_mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* in_user, uint8_t* out_stream, int in_bytes) {
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = in_bytes / static_cast<int>(sizeof(float) * AudioMixer::k_outputChannels);
    static_cast<AudioMixer*>(in_user)->Mix(reinterpret_cast<float*>(out_stream), frames);
}

} // namespace engine
