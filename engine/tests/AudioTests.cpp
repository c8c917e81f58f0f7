/*
 * Checks sound from WAV data to mixed output without needing a sound card. An AudioSource plays
 * its AudioClip through a voice of the world's AudioMixer, and how far the mixer has read is the
 * position the source reports. The mixer tests call Mix directly and look at samples, while the
 * source tests advance the mixer by stepping the world, which makes positions exact. Once a device
 * is attached, its callback drives the mixer and the world's steps no longer do.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

constexpr int k_rate = AudioMixer::k_sampleRate;

// A clip holding one value in every sample: mixed output shows volume and summing exactly.
std::shared_ptr<AudioClip> ConstantClip(int64_t in_frames, float in_value, int in_channels = 1) {
    // Samples are interleaved, so a clip needs frames times channels of them. The clip is made at
    // the mixer's own rate, which keeps its frame count as given.
    std::vector<float> samples(static_cast<std::size_t>(in_frames * in_channels), in_value);
    return AudioClip::FromSamples(samples, in_channels, k_rate, "constant");
}

// Encodes the samples as a 16-bit WAV and returns the bytes as a string, the form in which
// WriteData takes file contents.
std::string WavText(const std::vector<float>& in_samples, int in_channels, int in_rate) {
    std::vector<uint8_t> bytes = EncodeWav16(in_samples, in_channels, in_rate);
    return std::string(bytes.begin(), bytes.end());
}

class AudioSourceTests : public ::testing::Test {
protected:
    // The first frame measures no time; from the second on each step is 960 frames.
    void SetUp() override { m_test.Step(); }

    // Each call makes a new object, so a test can have several sources at once. The world owns the
    // source; the reference ends with its object. A null clip is allowed and gives a source with
    // nothing to play.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> in_clip) {
        AudioSource* source = m_test->CreateObject("Speaker").AddComponent<AudioSource>();
        source->SetClip(std::move(in_clip));
        return *source;
    }

    TestWorld m_test{0.02};  // 960 frames a step
};

TEST(AudioClipTests, LoadsWavIntoTheMixingFormat) {
    struct Case {
        int m_channels;
        int m_rate;
        int m_frames;
        int64_t m_expectedFrames;
    };
    // The channel count is kept and the rate becomes 48000, so the expected frames are frames *
    // 48000 / rate: 2400 at 24000 and 1600 at 16000 both become 4800.
    const Case k_cases[] = {{1, 48000, 4800, 4800}, {2, 48000, 480, 480}, {2, 24000, 2400, 4800}, {1, 16000, 1600, 4800}};
    TestWorld test;
    for (const Case& c : k_cases) {
        std::vector<float> samples(static_cast<std::size_t>(c.m_frames * c.m_channels), 0.25f);
        // Each round overwrites the same file. The checks hold only if Load reads it again once
        // the previous round's clip has been released.
        test.WriteData("Audio/Clips/Tone.wav", WavText(samples, c.m_channels, c.m_rate));
        std::shared_ptr<AudioClip> clip = test->GetResources().Load<AudioClip>("Audio/Clips/Tone");
        ASSERT_NE(clip, nullptr) << c.m_rate;
        EXPECT_EQ(clip->GetChannels(), c.m_channels);
        EXPECT_EQ(clip->GetFrequency(), k_rate);
        // The converter may trim or pad a few frames at the edges when it resamples.
        EXPECT_NEAR(static_cast<double>(clip->GetSampleCount()), static_cast<double>(c.m_expectedFrames), 16.0) << c.m_rate;
        // Samples are stored as 16-bit integers, and dividing by k_fullScale brings them back to
        // the range of floats. Index 100 lies away from the edges, where resampling may disturb
        // the value.
        EXPECT_NEAR(clip->GetSamples()->m_data[100] / AudioSamples::k_fullScale, 0.25f, 0.01f);
    }
}

TEST(AudioClipTests, UnreadableFilesAnswerNullAndUnloadFreesTheSamples) {
    TestWorld test;
    test.WriteData("Audio/Clips/Broken.wav", "RIFF, but not really");
    {
        ScopedLogCapture log;
        EXPECT_EQ(test->GetResources().Load<AudioClip>("Audio/Clips/Broken"), nullptr);
        EXPECT_TRUE(log.Contains("AudioClip::LoadWav", LogLevel::ERROR));
    }
    EXPECT_EQ(test->GetResources().Load<AudioClip>("Audio/Clips/Missing"), nullptr);

    // 4800 frames at 48000 a second last 0.1 s. After Unload the clip object is still valid but
    // reports no frames.
    std::shared_ptr<AudioClip> clip = ConstantClip(4800, 0.5f);
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.1f);
    clip->Unload();
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->GetSampleCount(), 0);
}

TEST(AudioMixerTests, VolumesScaleAndSourcesSum) {
    struct Case {
        const char* m_name;
        float m_left;   // clip values; one voice per non-zero entry of m_volumes
        float m_right;
        std::vector<float> m_volumes;
        float m_expectedLeft;
        float m_expectedRight;
    };
    const Case k_cases[] = {
        {"one full", 0.5f, 0.5f, {1.0f}, 0.5f, 0.5f},
        {"one half", 0.5f, 0.5f, {0.5f}, 0.25f, 0.25f},
        {"silent", 0.5f, 0.5f, {0.0f}, 0.0f, 0.0f},
        {"two summed", 0.25f, 0.25f, {1.0f, 0.5f}, 0.375f, 0.375f},
        {"stereo sides kept", 0.5f, -0.25f, {0.5f}, 0.25f, -0.125f},
        {"clamped", 0.75f, 0.75f, {1.0f, 1.0f}, 1.0f, 1.0f},
    };
    for (const Case& c : k_cases) {
        // A new mixer per row, so voices from earlier rows do not add to the sum.
        AudioMixer mixer;
        auto samples = std::make_shared<AudioSamples>();
        samples->m_channels = 2;
        samples->m_frames = 64;
        const auto sample = [](float in_value) { return static_cast<int16_t>(in_value * AudioSamples::k_fullScale); };
        for (int i = 0; i < 64; ++i) samples->m_data.insert(samples->m_data.end(), {sample(c.m_left), sample(c.m_right)});
        // Each entry gets a voice of its own, one with volume 0 included, and all of them share
        // the same samples.
        for (float volume : c.m_volumes) {
            const int voice = mixer.AcquireVoice();
            mixer.SetSamples(voice, samples);
            mixer.SetVolume(voice, volume);
            mixer.Play(voice);
        }
        // Output is interleaved stereo, so 20 and 21 are the left and right of frame 10. The
        // clip's 64 frames outlast the 32 mixed, so its end plays no part.
        float out[32 * 2];
        mixer.Mix(out, 32);
        EXPECT_FLOAT_EQ(out[20], c.m_expectedLeft) << c.m_name;
        EXPECT_FLOAT_EQ(out[21], c.m_expectedRight) << c.m_name;
    }
}

TEST(AudioMixerTests, PitchResamplesBetweenFrames) {
    AudioMixer mixer;
    auto ramp = std::make_shared<AudioSamples>();
    ramp->m_frames = 100;
    // Frame i holds i * 100, so an output value tells which clip position it was read from.
    for (int i = 0; i < 100; ++i) ramp->m_data.push_back(static_cast<int16_t>(i * 100));
    const int voice = mixer.AcquireVoice();
    mixer.SetSamples(voice, ramp);
    mixer.SetPitch(voice, 0.5f);
    mixer.Play(voice);
    // Index 2 * 3 is the left side of output frame 3, read at clip position 1.5, between 100 and
    // 200. Eight frames at half speed move the position by 4.
    float out[8 * 2];
    mixer.Mix(out, 8);
    // Half speed: every other output frame lies halfway between two clip frames.
    EXPECT_FLOAT_EQ(out[2 * 3], 150.0f / AudioSamples::k_fullScale);
    EXPECT_EQ(mixer.GetPosition(voice), 4);
}

TEST_F(AudioSourceTests, PitchChangesHowLongAClipPlays) {
    struct Case {
        float m_pitch;
        int m_stepsStillPlaying;  // 0.02 s steps after which it must still play
        int m_stepsFinished;      // and after which it must have ended
    };
    // A 0.2 s clip: 0.4 s at half pitch, 0.1 s at pitch 2.
    const Case k_cases[] = {{1.0f, 9, 11}, {2.0f, 4, 6}, {0.5f, 19, 21}};
    for (const Case& c : k_cases) {
        AudioSource& source = MakeSource(ConstantClip(9600, 0.1f));
        source.SetPitch(c.m_pitch);
        source.Play();
        m_test.Step(c.m_stepsStillPlaying);
        EXPECT_TRUE(source.IsPlaying()) << c.m_pitch;
        m_test.Step(c.m_stepsFinished - c.m_stepsStillPlaying);
        EXPECT_FALSE(source.IsPlaying()) << c.m_pitch;
        // A clip that has run out leaves the source rewound to the start.
        EXPECT_EQ(source.GetTimeSamples(), 0) << c.m_pitch;
    }
}

TEST_F(AudioSourceTests, PositionsAdvanceInRealSampleTimeAndLoopsWrap) {
    AudioSource& source = MakeSource(ConstantClip(4800, 0.1f));
    source.SetLoop(true);
    source.Play();
    m_test.Step(2);
    EXPECT_EQ(source.GetTimeSamples(), 1920);
    source.SetTimeSamples(4000);
    m_test.Step();
    EXPECT_EQ(source.GetTimeSamples(), 160);  // 4000 + 960 wrapped at 4800
    m_test.Step(50);
    EXPECT_TRUE(source.IsPlaying());
    // A position beyond the end is held to the last frame, 4799 of 4800, and does not wrap as
    // playback does.
    source.SetTimeSamples(1'000'000);
    EXPECT_EQ(source.GetTimeSamples(), 4799);

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTimeSamples(), 0);
}

TEST_F(AudioSourceTests, WithoutClipOrWhenInactiveNothingPlays) {
    AudioSource& empty = MakeSource(nullptr);
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());

    // One second of sound, far more than this test steps through, so a source that is not playing
    // was stopped and did not run out.
    AudioSource& source = MakeSource(ConstantClip(48000, 0.1f));
    source.Play();
    source.GetObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    {
        ScopedLogCapture log;
        source.Play();
        EXPECT_TRUE(log.Contains("inactive or disabled", LogLevel::WARNING));
    }
    EXPECT_FALSE(source.IsPlaying());
    source.GetObject().SetActive(true);

    // A new clip stops the old one; a clip unloaded while playing goes on safely until stopped.
    source.Play();
    source.SetClip(ConstantClip(48000, 0.2f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.GetClip()->Unload();
    m_test.Step();
    EXPECT_TRUE(source.IsPlaying());
    // Unlike the playback already running, a new start needs the clip's samples, which Unload has
    // dropped, so the source ends up stopped.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

// Each round takes all the voices the mixer has. If destroyed sources kept theirs, the first Play
// of the second round would find none free. The step after Destroy lets the destruction take
// effect before the next round.
TEST_F(AudioSourceTests, DestroyedSourcesGiveTheirVoiceBack) {
    std::shared_ptr<AudioClip> clip = ConstantClip(48000, 0.1f);
    for (int round = 0; round < 3; ++round) {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < AudioMixer::k_maxVoices; ++i) {
            sources.push_back(&MakeSource(clip));
            sources.back()->Play();
            ASSERT_TRUE(sources.back()->IsPlaying()) << round << " " << i;
        }
        for (AudioSource* source : sources) m_test->Destroy(source->GetObject());
        m_test.Step();
    }
}

TEST_F(AudioSourceTests, AnAttachedDeviceTakesOverTheClock) {
    AudioSource& source = MakeSource(ConstantClip(48000, 0.1f));
    source.Play();
    // Only the flag is set and no device is there to call the mixer, so three steps leave the
    // position at 0. After detaching, the next step adds its 960 frames again.
    m_test->GetAudio().SetDeviceAttached(true);
    m_test.Step(3);
    EXPECT_EQ(source.GetTimeSamples(), 0);
    m_test->GetAudio().SetDeviceAttached(false);
    m_test.Step();
    EXPECT_EQ(source.GetTimeSamples(), 960);
}

// Fields from a template keep to the same limits as the setters: the pitch of 9 comes out as
// k_maxPitch.
TEST_F(AudioSourceTests, TemplatesSetTheFields) {
    m_test.WriteData("Prefabs/Speaker.json",
                     R"({"components": [{"type": "AudioSource", "m_volume": 0.5, "m_pitch": 9.0, "m_loop": true}]})");
    SceneObject* speaker = m_test->Instantiate("Prefabs/Speaker");
    ASSERT_NE(speaker, nullptr);
    AudioSource* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(source->GetPitch(), AudioSource::k_maxPitch);
    EXPECT_TRUE(source->IsLooping());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// SDL's dummy driver runs the real callback thread without a sound card.
TEST_F(AudioSourceTests, TheDeviceCallbackAdvancesSources) {
    // The hint has to be set before the device is opened, as SDL picks its driver when audio
    // starts.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // A minute of sound cannot run out during the wait below.
    AudioSource& source = MakeSource(ConstantClip(k_rate * 60, 0.1f));
    source.Play();
    {
        AudioDevice device;
        ASSERT_TRUE(device.Open(m_test->GetAudio()));
        EXPECT_TRUE(m_test->GetAudio().IsDeviceAttached());
        // The world is not stepped here, so movement can come only from the callback thread.
        // Polling ends at the first progress and gives up after 400 waits of 5 ms, about two
        // seconds.
        for (int i = 0; i < 400 && source.GetTimeSamples() == 0; ++i) SDL_Delay(5);
        EXPECT_GT(source.GetTimeSamples(), 0);
    }
    // Leaving the block destroyed the device, which detaches it from the mixer; the source stays
    // in play.
    EXPECT_FALSE(m_test->GetAudio().IsDeviceAttached());
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace engine::testing
