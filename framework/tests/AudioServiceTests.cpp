/*
 * Tests the audio service end to end in a simulated world. The fixture writes WAV files and a JSON
 * bank as test data, brings up the global director and loads the bank; tests then start sounds and
 * step frames of 0.02 s, so clips end and fades advance at predictable frames. Results are read
 * back through instance ids, volumes and the per-sound count of playing instances, or from the
 * engine sources under a channel's node. Tests step a frame between two starts of one sound,
 * because a second start within the same frame is refused.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioClipData.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"
#include "framework/media/ExtendedAudioChannels.h"
#include "framework/media/SoundComponent.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using Channels = AudioChannels;
constexpr int k_invalid = AudioService::k_invalidAudioId;

// Makes a mono 16-bit clip of constant level 0.2 at 48000 Hz: 0.1 s gives 4800 samples and 2 s
// gives 96000. The string only carries the encoded bytes; building it from an iterator range keeps
// zero bytes, which a C string would end at.
std::string Wav(double in_seconds) {
    std::vector<float> samples(static_cast<std::size_t>(in_seconds * 48000.0), 0.2f);
    const std::vector<uint8_t> bytes = engine::EncodeWav16(samples, 1, 48000);
    return std::string(bytes.begin(), bytes.end());
}

// Pop: short one-shot SFX with two clips, base volume 0.5. Chime: long one-shot SFX. Loop:
// looping SFX. Theme: looping music.
// Once: one instance at most. Never: no instance limit given. Silent: its clip is missing.
// Empty: no clips at all.
constexpr const char* k_testBank = R"([
  {"Id": "Pop", "MaxNumberInstances": 10, "ResourcePaths": ["Clips/A", "Clips/B"], "Channel": "SFX", "Volume": 0.5,
   "PitchMode": "LARGE_VARIANCE"},
  {"Id": "Chime", "MaxNumberInstances": 10, "ResourcePaths": ["Clips/Long"], "Channel": "SFX"},
  {"Id": "Loop", "MaxNumberInstances": 10, "ResourcePaths": ["Clips/Long"], "Looping": true, "Channel": "SFX"},
  {"Id": "Theme", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Looping": true, "Channel": "MUSIC"},
  {"Id": "Once", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/Long"]},
  {"Id": "Never", "ResourcePaths": ["Clips/A"]},
  {"Id": "Silent", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Missing"]},
  {"Id": "Empty", "MaxNumberInstances": 3},
  {"Id": "Everywhere", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/A"], "Channel": "TOTAL"},
  {"MaxNumberInstances": 3, "ResourcePaths": ["Clips/A"]}
])";

class AudioServiceTest : public ::testing::Test {
protected:
    // The order matters: the source template, clips, bank and component types are in place before
    // the director is fetched, and the bank is loaded last. Loading a bank also reads its clips,
    // so the warning about the missing clip is logged here and not at the first play.
    AudioServiceTest() {
        m_test.WriteData("AudioSourcePrefab.json",
                         R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
        m_test.WriteData("Clips/A.wav", Wav(0.1));
        m_test.WriteData("Clips/B.wav", Wav(0.1));
        m_test.WriteData("Clips/Long.wav", Wav(2.0));
        m_test.WriteData("Audio/Banks/AudioBank_Test.json", k_testBank);
        // The framework's own global director, which registers the service and updates it.
        RegisterFrameworkComponents(m_test->GetComponentRegistry());
        m_test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_director = GlobalDirector::GetInstance();
        m_audio = GlobalDirector::Service<AudioService>();
        m_audio->LoadAudioBank(AudioUtils::BuildAudioBankPath("Test"));
        // The first frame measures no time: a sound started in it would count as a repeat of
        // the bank's creation time 0.
        Frame(2);
    }

    void Frame(int in_count = 1) { m_test.Step(in_count); }
    // The engine source of each playing instance of a channel, oldest first.
    std::vector<engine::AudioSource*> PlayingSources(std::string_view in_channel) {
        std::vector<engine::AudioSource*> sources;
        // The channel's node carries the channel's name, as in "SFX". Without such a node the
        // result is an empty list.
        engine::SceneObject* node = m_test->FindObject(in_channel);
        if (node == nullptr) return sources;
        for (engine::AudioSource* source : node->GetComponentsInChildren<engine::AudioSource>()) {
            if (source->IsPlaying()) sources.push_back(source);
        }
        return sources;
    }

    // Declared before the world, so it captures what is logged while the world and the director
    // come up, and is destroyed after them. The two pointers below are borrowed: a test that
    // disposes the director must not use m_audio afterwards.
    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_test{0.02};
    GlobalDirector* m_director = nullptr;
    AudioService* m_audio = nullptr;
};

// Covers the random choice over several clip counts and seeds, because a single seed could miss a
// repeat by luck.
TEST(AudioClipDataTests, ClipChoiceNeverRepeatsAndNeverStartsWithTheFirst) {
    for (int count : {1, 2, 3, 5}) {
        for (uint32_t seed = 0; seed < 20; ++seed) {
            std::vector<std::shared_ptr<engine::AudioClip>> clips;
            for (int i = 0; i < count; ++i) clips.push_back(engine::AudioClip::FromSamples(std::vector<float>(8, 0.0f), 1, 48000, "c"));
            AudioClipData sound({}, clips, "bank", 1, Channels::UI, AudioPlayMode::ONCE, AudioClipData::PitchMode::UNCHANGED, 1.0f);
            std::mt19937 random(seed);
            // Starting at 0 states that a new record behaves as if its first clip had just been
            // played: the first pick must already differ from clip 0.
            int last = 0;
            for (int play = 0; play < 50; ++play) {
                const std::shared_ptr<engine::AudioClip> clip = sound.GetRandomClip(random);
                // The clips have identical samples, so only the pointer tells them apart. A
                // pointer that is not in the list would give an index equal to count.
                const int index = static_cast<int>(std::find(clips.begin(), clips.end(), clip) - clips.begin());
                // A single clip has no alternative, so it is the one case in which the same clip
                // comes back each time.
                if (count == 1) {
                    EXPECT_EQ(index, 0);
                    continue;
                }
                EXPECT_NE(index, last) << count << " clips, seed " << seed << ", play " << play;
                if (count == 2) {
                    EXPECT_EQ(index, play % 2 == 0 ? 1 : 0);  // strict alternation from the second
                }
                last = index;
            }
        }
    }
    std::mt19937 random(1);
    // A record whose clips all failed to load still has its path but no clip; the choice must
    // answer null instead of indexing an empty list.
    AudioClipData none({"Clips/Gone"}, {}, "bank", 1, Channels::UI, AudioPlayMode::ONCE, AudioClipData::PitchMode::UNCHANGED, 1.0f);
    EXPECT_EQ(none.GetRandomClip(random), nullptr);
}

TEST_F(AudioServiceTest, SourcesArePooledPerChannelUnderAudioSources) {
    engine::SceneObject* container = m_test->FindObject(AudioService::k_audioSourcesContainer);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetParent(), &m_director->GetObject());
    ASSERT_EQ(container->GetChildCount(), 4u);
    const char* k_names[] = {"UI", "MUSIC", "SFX", "AMBIENT"};
    // The index is also cast to the channel's enum value, so the child order, k_names and
    // k_channelVolumes must all follow the order of the enum.
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::SceneObject& node = container->GetChild(i);
        EXPECT_EQ(node.GetName(), k_names[i]);
        const int limit = ExtendedAudioChannels::GetLimit(static_cast<Channels>(i));
        // The pool is filled up front to the channel's limit, and its sources stay inactive until
        // they are played.
        ASSERT_EQ(node.GetChildCount(), static_cast<std::size_t>(limit));
        EXPECT_EQ(node.GetChild(0).GetName(), "AudioSourcePrefab_0");
        EXPECT_FALSE(node.GetChild(0).IsActiveSelf());
        EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(static_cast<Channels>(i)), ExtendedAudioChannels::k_channelVolumes[i]);
    }
}

TEST_F(AudioServiceTest, BanksBecomeSoundRecords) {
    const AudioClipData* pop = m_audio->GetAudioClipData("Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->m_channel, Channels::SFX);
    EXPECT_EQ(pop->m_playMode, AudioPlayMode::ONCE);
    EXPECT_EQ(pop->m_pitchMode, AudioClipData::PitchMode::LARGE_VARIANCE);
    EXPECT_FLOAT_EQ(pop->m_baseVolume, 0.5f);
    EXPECT_EQ(pop->m_audioClip.size(), 2u);
    // Banks are known by their path without the ".json" ending, the same string that LoadAudioBank
    // and UnloadAudioBank take.
    EXPECT_TRUE(pop->HasBankReference("Audio/Banks/AudioBank_Test"));
    EXPECT_EQ(m_audio->GetAudioClipData("Loop")->m_playMode, AudioPlayMode::LOOPING);
    EXPECT_EQ(m_audio->GetAudioClipData("Never")->m_channel, Channels::UI);  // the defaults
    // An absent limit means 0 instances, not unlimited ones, so the sound is loaded but each start
    // is refused.
    EXPECT_EQ(m_audio->GetAudioClipData("Never")->m_maxPlayingInstances, 0);
    EXPECT_TRUE(m_log.Contains("clip 'Clips/Missing' of 'Silent' is missing", engine::LogLevel::WARNING));

    // Refused: unknown ids, no instance allowed, and records without a clip (which must not
    // index an empty clip list). Entries without an id or a real channel are skipped.
    for (const char* id : {"Nope", "Never", "Silent", "Empty", "Everywhere", ""}) {
        EXPECT_EQ(m_audio->Play2DSound(id), k_invalid) << id;
    }
    EXPECT_EQ(m_audio->GetAudioClipData("Everywhere"), nullptr);
    EXPECT_TRUE(m_log.Contains("has an entry without \"Id\"", engine::LogLevel::WARNING));
}

TEST_F(AudioServiceTest, MissingOrBrokenBanksLoadNothing) {
    struct Case {
        const char* m_name;
        const char* m_text;  // null: no file
    };
    // One unknown enum value is enough to reject a whole bank, and so is valid JSON whose top
    // level is an object instead of an array.
    const Case k_cases[] = {{"Missing", nullptr},
                            {"NotJson", "[{"},
                            {"BadEnum", R"([{"Id": "Odd", "MaxNumberInstances": 1, "Channel": "LOUD"}])"},
                            {"NotArray", R"({"Id": "Odd"})"}};
    for (const Case& c : k_cases) {
        const std::string path = AudioUtils::BuildAudioBankPath(c.m_name);
        if (c.m_text != nullptr) m_test.WriteData(path + ".json", c.m_text);
        // A new capture for each case, so that a message from an earlier case cannot satisfy this
        // check.
        engine::ScopedLogCapture log;
        m_audio->LoadAudioBank(path);
        EXPECT_TRUE(log.Contains(fmt::format("audio bank '{}' is missing or does not parse", path), engine::LogLevel::ERROR))
            << c.m_name;
        EXPECT_EQ(m_audio->GetAudioClipData("Odd"), nullptr) << c.m_name;
    }
}

// A later bank never changes a known sound; it can only add itself as a holder, and only if
// channel and clips agree. Clip order and extra clips do not prevent this, but a clip the known
// record has and the new entry lacks does.
TEST_F(AudioServiceTest, LaterBanksAddReferencesOnlyForTheSameSound) {
    m_test.WriteData("Audio/Banks/AudioBank_More.json", R"([
      {"Id": "Pop", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/B", "Clips/A", "Clips/Long"], "Channel": "SFX", "Volume": 0.1},
      {"Id": "Loop", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/Long"], "Channel": "UI"},
      {"Id": "Theme", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/A"], "Channel": "MUSIC"},
      {"Id": "Pop", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/A", "Clips/B"], "Channel": "SFX"}
    ])");
    m_audio->LoadAudioBank("Audio/Banks/AudioBank_More");
    const AudioClipData* pop = m_audio->GetAudioClipData("Pop");
    // One reference for each bank makes 2, although the later bank lists Pop twice.
    EXPECT_EQ(pop->GetNumberReferences(), 2);
    EXPECT_EQ(pop->m_maxPlayingInstances, 10);  // never taken from a later bank
    EXPECT_FLOAT_EQ(pop->m_baseVolume, 0.5f);
    EXPECT_EQ(pop->m_audioClip.size(), 2u);
    EXPECT_EQ(m_audio->GetAudioClipData("Loop")->GetNumberReferences(), 1);   // other channel
    EXPECT_EQ(m_audio->GetAudioClipData("Theme")->GetNumberReferences(), 1);  // a known path missing
}

TEST_F(AudioServiceTest, SameFrameRepeatsAndInstanceLimitsAreRefused) {
    const int first = m_audio->Play2DSound("Pop");
    EXPECT_NE(first, k_invalid);
    EXPECT_EQ(first, k_invalid + 1);
    EXPECT_EQ(m_audio->Play2DSound("Pop"), k_invalid);
    Frame();
    const int second = m_audio->Play2DSound("Pop");
    // The refused repeat used up no id: the first start got k_invalid + 1 and this one gets
    // k_invalid + 2.
    EXPECT_EQ(second, first + 1);

    const int once = m_audio->Play2DSound("Once");
    EXPECT_NE(once, k_invalid);
    Frame();
    EXPECT_EQ(m_audio->Play2DSound("Once"), k_invalid);
    m_audio->StopSound(once);
    // A stop takes effect at once, with no frame step in between, and gives the sound's single
    // instance back.
    EXPECT_FALSE(m_audio->IsSoundPlaying(once));
    Frame();
    EXPECT_NE(m_audio->Play2DSound("Once"), k_invalid);
}

TEST_F(AudioServiceTest, AFullChannelStealsItsOldestOneShot) {
    std::vector<int> chimes;
    // Five clips of 2 s started 0.02 s apart are all still playing at the sixth start, so the
    // channel has no free source and has to take one back.
    for (int i = 0; i < 5; ++i) {
        chimes.push_back(m_audio->Play2DSound("Chime"));
        Frame();
    }
    const int sixth = m_audio->Play2DSound("Chime");
    ASSERT_NE(sixth, k_invalid);
    EXPECT_FALSE(m_audio->IsSoundPlaying(chimes[0]));
    EXPECT_TRUE(m_audio->IsSoundPlaying(chimes[1]));
    // Ids are listed newest first and the stolen one is gone. The count stays at 5 because the
    // steal takes one off before the new start adds one.
    EXPECT_EQ(m_audio->GetAudioInstanceIds("Chime"), (std::vector<int>{sixth, chimes[4], chimes[3], chimes[2], chimes[1]}));
    EXPECT_EQ(m_audio->GetAudioClipData("Chime")->m_currentPlayingInstances, 5);

    // Five loops leave nothing to steal.
    m_audio->StopChannel(Channels::SFX);
    EXPECT_EQ(m_audio->GetAudioClipData("Chime")->m_currentPlayingInstances, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(m_audio->Play2DSound("Loop"), k_invalid);
        Frame();
    }
    // Chime allows ten instances and none is playing, so this refusal comes from the channel,
    // whose sources are all held by loops.
    EXPECT_EQ(m_audio->Play2DSound("Chime"), k_invalid);
    // Music has two sources: a third theme is refused although the sound allows three.
    EXPECT_NE(m_audio->Play2DSound("Theme"), k_invalid);
    Frame();
    EXPECT_NE(m_audio->Play2DSound("Theme"), k_invalid);
    Frame();
    EXPECT_EQ(m_audio->Play2DSound("Theme"), k_invalid);
}

TEST_F(AudioServiceTest, PitchVariesWithinTheSoundsRange) {
    // Not each start succeeds or lasts: the third and later themes find no free music source, and
    // the earliest 0.1 s pops may have ended by now. The checks below look only at what still
    // plays.
    for (int i = 0; i < 5; ++i) {
        m_audio->Play2DSound("Pop");
        m_audio->Play2DSound("Theme");
        Frame();
    }
    for (engine::AudioSource* source : PlayingSources("SFX")) {
        // The small margin absorbs float rounding at the two ends of the range.
        EXPECT_GE(source->GetPitch(), 1.0f - AudioService::k_largePitchVariance - 1e-6f);
        EXPECT_LE(source->GetPitch(), 1.0f + AudioService::k_largePitchVariance + 1e-6f);
    }
    for (engine::AudioSource* source : PlayingSources("MUSIC")) EXPECT_FLOAT_EQ(source->GetPitch(), 1.0f);
}

TEST_F(AudioServiceTest, OneShotsAreReleasedAfterTheyEndAndStartWhereAsked) {
    const int pop = m_audio->Play2DSound("Pop");
    // At pitch 0.88 the clip lasts 0.1 / 0.88, about 0.114 s, which is six frames of 0.02 s; eight
    // leave room for the release.
    Frame(8);  // a 0.1 s clip at a pitch down to 0.88 has ended, and the update after that released it
    EXPECT_FALSE(m_audio->IsSoundPlaying(pop));
    EXPECT_TRUE(m_audio->GetAudioInstanceIds("Pop").empty());
    EXPECT_EQ(m_audio->GetAudioClipData("Pop")->m_currentPlayingInstances, 0);

    const int late = m_audio->Play2DSound("Loop", 48000);
    // Sample 48000 is 1 s into the 2 s clip. It is read in the frame of the start, before playback
    // moves on.
    EXPECT_EQ(m_audio->GetSoundTimeSample(late), 48000);
    Frame();
    const int past = m_audio->Play2DSound("Theme", 10'000'000);  // beyond the clip: from the start
    EXPECT_EQ(m_audio->GetSoundTimeSample(past), 0);
    EXPECT_EQ(m_audio->GetSoundTimeSample(k_invalid), 0);
}

// A sound is heard at base volume times level times global volume, where the level starts as the
// channel's volume. Pop gives 0.5 * 0.9 * 1 = 0.45, and halving the global volume gives 0.225.
TEST_F(AudioServiceTest, LevelModelAndMuteRules) {
    const int pop = m_audio->Play2DSound("Pop");  // base 0.5 on SFX (0.9)
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.45f);
    m_audio->SetGlobalVolume(0.5f);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.225f);
    // The new level replaces the channel's 0.9 instead of scaling it: 0.5 * 0.2 * 0.5 = 0.05.
    m_audio->SetSoundVolume(pop, 0.2f);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.05f);
    m_audio->SetChannelVolume(Channels::SFX, 2.0f);  // clamped; replaces the level set above
    EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(Channels::SFX), 1.0f);
    // The clamped channel volume becomes the level of sounds already playing: 0.5 * 1.0 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.25f);
    m_audio->SetGlobalVolume(1.0f);

    m_audio->SetMuteMode(AudioMuteMode::MUTED);
    EXPECT_EQ(m_audio->GetMuteMode(), AudioMuteMode::MUTED);
    for (Channels channel : {Channels::UI, Channels::MUSIC, Channels::SFX, Channels::AMBIENT}) {
        EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(channel), 0.0f);
    }
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.0f);
    // A level set while muted stays silent and is not kept for later: after unmuting, the sound is
    // at 0.5 * 0.9 = 0.45, not at 0.5.
    m_audio->SetSoundVolume(pop, 1.0f);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.0f);
    m_audio->SetMuteMode(AudioMuteMode::TOTAL);  // no entry: nothing changes
    EXPECT_EQ(m_audio->GetMuteMode(), AudioMuteMode::MUTED);
    m_audio->SetMuteMode(AudioMuteMode::UNMUTED);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.45f);  // the default channel volume, not 1.0

    // Muting channels changes volumes only, never the mode.
    m_audio->MuteAllChannelsExcept(Channels::MUSIC);
    EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(Channels::MUSIC), 0.4f);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(pop), 0.0f);
    // The exception is left as it is, not muted: UI reads 0 below because the previous call
    // silenced it, while SFX returns to its default of 0.9.
    m_audio->UnmuteAllChannelsExcept(Channels::UI);
    EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(Channels::SFX), 0.9f);
    EXPECT_FLOAT_EQ(m_audio->GetChannelVolume(Channels::UI), 0.0f);
    EXPECT_EQ(m_audio->GetMuteMode(), AudioMuteMode::UNMUTED);
}

TEST_F(AudioServiceTest, TransitionsReachTheirTargetAndCallBack) {
    const int loop = m_audio->Play2DSound("Loop");  // base 1.0 on SFX: level = source volume
    std::vector<int> called;
    // A duration of 0 does not apply the target inside the call's own frame in this test; the
    // result and the callback with the sound's id are checked after the next update.
    m_audio->SetSoundVolumeTransition(loop, 0.0f, 0.3f, [&called](int in_id) { called.push_back(in_id); });
    Frame();
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(loop), 0.3f);
    EXPECT_EQ(called, std::vector<int>{loop});

    m_audio->SetSoundVolumeTransition(loop, 0.1f, -1.0f);  // to the channel volume, 0.9
    Frame(2);
    // Two frames are 0.04 s of a 0.1 s fade, so 40 percent of the way from 0.3 to 0.9: 0.3 + 0.6 *
    // 0.4 = 0.54.
    EXPECT_NEAR(m_audio->GetSoundVolume(loop), 0.3f + 0.6f * 0.4f, 1e-4f);
    Frame(3);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(loop), 0.9f);
    // The second transition was given no callback, and the first one's must not fire again when it
    // ends.
    EXPECT_EQ(called.size(), 1u);
}

TEST_F(AudioServiceTest, CrossFadeEnds) {
    const int oldTheme = m_audio->Play2DSound("Theme");
    Frame();
    const int newTheme = m_audio->Play2DSound("Theme");
    // Both themes play at this point, filling the two music sources. The negative target stands
    // for the channel's volume, which is 0.4 for music.
    m_audio->CrossFade(oldTheme, newTheme, 0.1f, -1.0f);
    EXPECT_EQ(m_audio->GetAudioClipData("Theme")->m_currentPlayingInstances, 1);  // the old one counted down at once
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(newTheme), 0.0f);
    // Six frames are 0.12 s, just past the 0.1 s fade, so the old instance has been released and
    // the new one has reached its target.
    Frame(6);
    EXPECT_FALSE(m_audio->IsSoundPlaying(oldTheme));
    EXPECT_EQ(m_audio->GetAudioInstanceIds("Theme"), std::vector<int>{newTheme});
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(newTheme), 0.4f);
    EXPECT_EQ(m_audio->GetAudioClipData("Theme")->m_currentPlayingInstances, 1);

    // With no old instance only the new one fades in.
    const int third = m_audio->Play2DSound("Loop");
    m_audio->CrossFade(k_invalid, third, 0.1f, 0.5f);
    // The new instance drops to silence at once, although it was started at full level just
    // before.
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(third), 0.0f);
    Frame(6);
    EXPECT_FLOAT_EQ(m_audio->GetSoundVolume(third), 0.5f);
}

// An instance fading out of a cross-fade has been counted down already: however it ends (its
// channel stopped, stopped itself, its clip ending, the fade ending) it is not counted again, so
// a sound allowed one instance never gets two.
TEST_F(AudioServiceTest, CrossFadedInstancesAreCountedDownOnce) {
    m_test.WriteData("Audio/Banks/AudioBank_Fade.json", R"([
      {"Id": "Solo", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/A"], "Channel": "SFX"},
      {"Id": "SoloTheme", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/Long"], "Looping": true, "Channel": "MUSIC"}
    ])");
    m_audio->LoadAudioBank(AudioUtils::BuildAudioBankPath("Fade"));
    enum class End { STOP_CHANNEL, STOP_OLD, FRAMES };
    // m_left is the number of instances that must still be counted after the old one has ended in
    // the way m_end says.
    struct Case { const char* m_label; const char* m_sound; float m_fade; End m_end; int m_left; };
    const Case k_cases[] = {
        {"channel stopped while fading", "SoloTheme", 1.0f, End::STOP_CHANNEL, 0},
        {"old instance stopped while fading", "SoloTheme", 1.0f, End::STOP_OLD, 1},
        {"one-shots end while fading", "Solo", 1.0f, End::FRAMES, 0},
        {"fade ends", "SoloTheme", 0.1f, End::FRAMES, 1},
    };
    for (const Case& c : k_cases) {
        // The reference stays good for the whole case because no bank is unloaded here, so each
        // check reads the current count.
        const AudioClipData& sound = *m_audio->GetAudioClipData(c.m_sound);
        const int old = m_audio->Play2DSound(c.m_sound);
        ASSERT_NE(old, k_invalid) << c.m_label;
        Frame();
        // With no new instance the old one merely fades out. The count goes from 1 to 0 here and
        // back to 1 with the next start, so counting the old one down again when it ends would
        // wrongly give 0.
        m_audio->CrossFade(old, k_invalid, c.m_fade, -1.0f);
        ASSERT_NE(m_audio->Play2DSound(c.m_sound), k_invalid) << c.m_label;  // may start while the old one fades
        Frame();
        switch (c.m_end) {
        case End::STOP_CHANNEL: m_audio->StopChannel(sound.m_channel); break;
        case End::STOP_OLD: m_audio->StopSound(old); break;
        // Ten frames are 0.2 s: enough for the 0.1 s one-shots to end inside their 1 s fade, and
        // for the 0.1 s fade to finish while the new loop plays on.
        case End::FRAMES: Frame(10); break;
        }
        EXPECT_FALSE(m_audio->IsSoundPlaying(old)) << c.m_label;
        EXPECT_EQ(sound.m_currentPlayingInstances, c.m_left) << c.m_label;
        // The limit of one holds: at most one more start is accepted.
        Frame();
        const int next = m_audio->Play2DSound(c.m_sound);
        // With nothing left one start is accepted and the next is refused; with one left both are
        // refused.
        EXPECT_EQ(next != k_invalid, c.m_left == 0) << c.m_label;
        Frame();
        EXPECT_EQ(m_audio->Play2DSound(c.m_sound), k_invalid) << c.m_label;
        // Leaves the count at 0 and moves to a new frame, since the next case may start the same
        // sound.
        m_audio->StopChannel(sound.m_channel);
        EXPECT_EQ(sound.m_currentPlayingInstances, 0) << c.m_label;
        Frame();
    }
}

// Both banks hold the same sounds, so each has two references. Dropping the first bank must not
// disturb a playing loop; dropping the last one stops the loop and removes the records.
TEST_F(AudioServiceTest, UnloadingKeepsSoundsAnotherBankHolds) {
    m_test.WriteData("Audio/Banks/AudioBank_Copy.json", k_testBank);
    m_audio->LoadAudioBank("Audio/Banks/AudioBank_Copy");
    const int loop = m_audio->Play2DSound("Loop");
    m_audio->UnloadAudioBank("Audio/Banks/AudioBank_Test");
    EXPECT_TRUE(m_audio->IsSoundPlaying(loop));
    Frame();
    EXPECT_NE(m_audio->Play2DSound("Pop"), k_invalid);

    m_audio->UnloadAudioBank("Audio/Banks/AudioBank_Copy");
    EXPECT_FALSE(m_audio->IsSoundPlaying(loop));
    EXPECT_EQ(m_audio->GetAudioClipData("Loop"), nullptr);
    Frame();
    EXPECT_EQ(m_audio->Play2DSound("Pop"), k_invalid);
    // Checks the engine sources as well, because a missing record alone would not show that they
    // went silent.
    EXPECT_TRUE(PlayingSources("SFX").empty());

    // Loading the bank again reads the clips afresh.
    m_audio->LoadAudioBank("Audio/Banks/AudioBank_Test");
    EXPECT_NE(m_audio->Play2DSound("Pop"), k_invalid);
}

TEST_F(AudioServiceTest, SoundComponentsPlayTheirIdOnceTheDirectorIsReady) {
    m_test.WriteData("Prefabs/Bell.json", R"({"components": [{"type": "SoundComponent", "m_soundID": "Loop"}]})");
    engine::SceneObject* bell = m_test->Instantiate("Prefabs/Bell");
    ASSERT_NE(bell, nullptr);
    // The component's id is Loop, which keeps playing, so exactly one instance is there to be
    // found.
    bell->GetComponent<SoundComponent>()->Play2DSound();
    EXPECT_EQ(m_audio->GetAudioInstanceIds("Loop").size(), 1u);
    m_director->Dispose();
    bell->GetComponent<SoundComponent>()->Play2DSound();  // no ready director: nothing, and no crash
}

TEST_F(AudioServiceTest, UnregisteringStopsEverythingAndForgetsTheSounds) {
    const int loop = m_audio->Play2DSound("Loop");
    m_audio->Play2DSound("Theme");
    m_director->Dispose();  // the service is gone; what it left in the scene is silent
    // Looks at the engine sources directly, as the service can no longer be asked once its
    // director is disposed.
    EXPECT_TRUE(PlayingSources("SFX").empty());
    EXPECT_TRUE(PlayingSources("MUSIC").empty());
    (void)loop;
}

} // namespace
} // namespace game
