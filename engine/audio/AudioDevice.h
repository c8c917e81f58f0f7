#pragma once
// The SDL audio device that plays the mixer: opened with a callback that asks the mixer for
// each block of stereo float frames. While it is open the mixer stops advancing on its own;
// when it cannot open (no sound card) the mixer stays on its silent null device. Owned by the
// Application, opened and closed on the main thread; the callback runs on SDL's audio thread.

#include <cstdint>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output for in_mixer, which must outlive the device. False (logged)
    // when there is none: the mixer keeps advancing without sound.
    bool Open(AudioMixer& in_mixer);
    void Close();
    bool IsOpen() const { return m_device != 0; }

private:
    static void Callback(void* in_user, uint8_t* out_stream, int in_bytes);

    uint32_t m_device = 0;
    AudioMixer* m_mixer = nullptr;
};

} // namespace engine
