// The audio service's frame: every one of the 17 pooled sources playing (music cross-fading),
// the service walking them, fading and releasing. Allocation-free once settled.

#include "bench/common/AllocationCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The benchmark fills the audio service's pool before it measures anything, then times single
// world steps. It writes a prefab, a generated tone and a sound bank into the test world, loads
// the bank and starts sounds until each entry has as many playing as it allows. Two music
// instances are then cross-faded so that fading work goes on as well. The order matters: the data
// must be written before the service is fetched and the bank loaded, and the sounds must be
// running before the timed loop.
void BM_AudioServiceFrameAllSourcesPlaying(benchmark::State& state) {
    engine::testing::TestWorld test(0.016);
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    test.WriteData("AudioSourcePrefab.json", R"({"active": false, "components": [{"type": "AudioSource"}]})");
    // 48,000 × 4 samples on one channel at 48,000 Hz make a four-second tone. The bank entries
    // loop it, so the sources stay busy however long the run lasts.
    const std::vector<uint8_t> wav = engine::EncodeWav16(std::vector<float>(48000 * 4, 0.1f), 1, 48000);
    test.WriteData("Clips/Tone.wav", std::string(wav.begin(), wav.end()));
    // The instance limits add up to the full pool: 5 + 2 + 5 + 5 = 17. Change one of them and the
    // loop below, which starts five of each non-music sound, must change with it.
    test.WriteData("Audio/Banks/AudioBank_Bench.json", R"([
      {"Id": "UI", "MaxNumberInstances": 5, "ResourcePaths": ["Clips/Tone"], "Looping": true, "Channel": "UI"},
      {"Id": "Music", "MaxNumberInstances": 2, "ResourcePaths": ["Clips/Tone"], "Looping": true, "Channel": "MUSIC"},
      {"Id": "SFX", "MaxNumberInstances": 5, "ResourcePaths": ["Clips/Tone"], "Looping": true, "Channel": "SFX",
       "PitchMode": "SMALL_VARIANCE"},
      {"Id": "Ambient", "MaxNumberInstances": 5, "ResourcePaths": ["Clips/Tone"], "Looping": true, "Channel": "AMBIENT"}
    ])");
    game::AudioService* audio = game::GlobalDirector::Service<game::AudioService>();
    audio->LoadAudioBank("Audio/Banks/AudioBank_Bench");
    test.Step(2);
    // Each pass starts one sound of each of the three kinds, so five passes reach their limits of
    // 5 and give 15 sources; the two music instances bring it to 17.
    for (int i = 0; i < 5; ++i) {
        for (const char* id : {"UI", "SFX", "Ambient"}) audio->Play2DSound(id);
        test.Step();
    }
    const int oldMusic = audio->Play2DSound("Music");
    test.Step();
    const int newMusic = audio->Play2DSound("Music");
    audio->CrossFade(oldMusic, newMusic, 1000.0f, -1.0f);  // fading throughout the run
    test.Step(3);

    uint64_t allocations = 0;
    for (auto _ : state) {
        // The scope is opened inside the loop so that it counts the step alone and nothing the
        // benchmark library does between iterations.
        const bench::AllocationScope scope;
        test.Step();
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioServiceFrameAllSourcesPlaying)->Unit(benchmark::kMicrosecond);

} // namespace
