// The mixer: one second of 48 kHz stereo from 16 playing sources (looping, resampled at
// different pitches), the work the audio thread does each second. Allocation-free.

#include "bench/common/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void BM_MixSixteenSourcesOneSecond(benchmark::State& state) {
    constexpr int k_sources = 16;
    constexpr int k_block = 1024;  // frames the SDL device asks for at a time
    std::vector<float> tone(48000 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(static_cast<float>(i) * 0.01f);
    std::shared_ptr<engine::AudioClip> mono = engine::AudioClip::FromSamples(tone, 1, 48000, "mono");
    std::shared_ptr<engine::AudioClip> stereo = engine::AudioClip::FromSamples(tone, 2, 48000, "stereo");
    engine::AudioMixer mixer;
    for (int i = 0; i < k_sources; ++i) {
        const int voice = mixer.AcquireVoice();
        mixer.SetSamples(voice, (i % 2 == 0 ? mono : stereo)->GetSamples());
        mixer.SetVolume(voice, 0.5f);
        mixer.SetPitch(voice, 0.9f + 0.02f * static_cast<float>(i));
        mixer.SetLoop(voice, true);
        mixer.Play(voice);
    }
    std::vector<float> out(k_block * engine::AudioMixer::k_outputChannels);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        for (int done = 0; done < engine::AudioMixer::k_sampleRate; done += k_block) {
            mixer.Mix(out.data(), std::min(k_block, engine::AudioMixer::k_sampleRate - done));
        }
        benchmark::DoNotOptimize(out.data());
        allocations += scope.Count();
    }
    // Seconds of one core spent per second of sound (0.02 is the 2% budget).
    state.counters["core_seconds_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_MixSixteenSourcesOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
