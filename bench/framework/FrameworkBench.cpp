// Per-frame costs of the framework: a scene director with 20 services, a message sent to ten
// inboxes, 1,000 tweens. Each reports its allocations per iteration, which must stay at zero.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/MessageHandler.h"
#include "framework/core/MessageService.h"
#include "framework/core/Time.h"
#include "framework/tween/FloatTween.h"
#include "framework/tween/VectorTween.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The benchmarks here share one pattern: build a world or a set of objects, warm it up, open an
// allocation scope, run the timed loop and hand the totals to AddCounters. Counter and
// BenchDirector serve the director benchmark, where the template number turns one class into many
// distinct service types that can be registered side by side. The benchmarks that use a world also
// raise the log level first and put it back at the end, because that setting is shared by the
// whole process.
template <int N> class Counter final : public game::Service {
public:
    // The three hooks share this count, so a frame with one fixed step, one update and one late
    // update adds three.
    int m_frames = 0;

protected:
    void ServiceFixedUpdate() override { ++m_frames; }
    void ServiceUpdate() override { ++m_frames; }
    void ServiceLateUpdate() override { ++m_frames; }
};

class BenchDirector final : public game::LocalDirector {
public:
    std::string GetDirectorName() const override { return "BenchDirector"; }

protected:
    // The lambda exists to unpack the sequence 0 to 18 into the pack I. The fold over the comma
    // operator then registers Counter<0> to Counter<18> in that order.
    void OnRegisteringLocalServices() override {
        // EntityService and 19 counters: 20 services.
        [this]<int... I>(std::integer_sequence<int, I...>) {
            (m_serviceProvider->RegisterService<Counter<I>>(), ...);
        }(std::make_integer_sequence<int, 19>());
    }
};

// Call this after the timed loop, when the iteration count is final. The item count is the number
// of units of work in one iteration.
void AddCounters(benchmark::State& io_state, int64_t in_allocations, double in_items) {
    io_state.counters["allocs_per_iter"] =
        static_cast<double>(in_allocations) / static_cast<double>(io_state.iterations());
    // The rate flag divides the items by the measured time and the invert flag turns that into
    // time per item. For example, 1,000 iterations of 20 items in 1 ms are 20,000 items, or 50 ns
    // each. The library reports the value in seconds with a unit prefix.
    io_state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(io_state.iterations()) * in_items,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole frame of a world holding the global director (its ten framework services) and a
// scene director with 20 services, each called on fixed step, frame and late frame.
void BM_DirectorFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
    engine::testing::TestWorld test(0.02);
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test->GetComponentRegistry().Register<BenchDirector>("BenchDirector");
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    test->CreateObject("Director").AddComponent<BenchDirector>();
    // These steps give the director time to start before anything is counted; the check below
    // confirms that it is ready.
    test.Step(5);
    if (!game::LocalDirector::GetInstance()->IsReady()) state.SkipWithError("scene director not ON");
    bench::AllocationScope allocations;
    for (auto _ : state) test.Step();
    // Dividing by 20 spreads the whole frame over the scene's services, so the global director's
    // share of the work is included in the figure per item.
    AddCounters(state, static_cast<int64_t>(allocations.Count()), 20.0);
    // The level is static, so without this the benchmarks that run later would inherit it.
    engine::Log::SetMinimumLevel(engine::LogLevel::INFO);
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMicrosecond);

// Create one pooled message, dispatch it to ten subscribed inboxes, drain them all.
void BM_MessageToTenInboxes(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
    engine::testing::TestWorld test;
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    game::MessageService* service = game::GlobalDirector::Service<game::MessageService>();
    std::vector<std::unique_ptr<game::MessageHandler>> inboxes;
    for (int i = 0; i < 10; ++i) {
        // The handlers are held by pointer, so they keep their addresses when the vector grows
        // after they have subscribed.
        inboxes.push_back(std::make_unique<game::MessageHandler>("inbox", false));
        inboxes.back()->SubscribeToMessage(game::MessageId::MSG_SIMULATION_EVENT);
    }
    // Draining each inbox leaves the queues empty for the next call. Without it they would grow
    // with each iteration, and the allocation count would reflect that growth.
    auto sendAndDrain = [&] {
        service->DispatchMessage(service->CreateMessage<game::EmptyPayload>(game::MessageId::MSG_SIMULATION_EVENT));
        for (auto& inbox : inboxes) {
            while (inbox->HasMessages()) benchmark::DoNotOptimize(inbox->DequeueMessage());
        }
    };
    sendAndDrain();  // queues reach their working size
    bench::AllocationScope allocations;
    for (auto _ : state) sendAndDrain();
    // One message reaches ten inboxes, so the time per item is the cost of one delivery with its
    // share of creating the message.
    AddCounters(state, static_cast<int64_t>(allocations.Count()), 10.0);
    engine::Log::SetMinimumLevel(engine::LogLevel::INFO);
}
BENCHMARK(BM_MessageToTenInboxes);

// Time::GetDeltaTime, called by every animated component each frame: one lookup of the global
// TimeScaleService and one multiplication.
void BM_ChannelDeltaTime(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);
    engine::testing::TestWorld test(0.02);
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    // The result is not needed; the call makes sure the director exists before the steps and the
    // timed loop.
    game::GlobalDirector::GetInstance();
    test.Step(3);
    bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(game::Time::GetDeltaTime(game::TimeChannel::GAME));
    AddCounters(state, static_cast<int64_t>(allocations.Count()), 1.0);
    engine::Log::SetMinimumLevel(engine::LogLevel::INFO);
}
BENCHMARK(BM_ChannelDeltaTime);

// 500 float tweens and 500 3-vector tweens, looping and ping-ponging, advanced by one frame.
void BM_ThousandTweens(benchmark::State& state) {
    std::vector<game::FloatTween> floats(500);
    std::vector<game::Vector3Tween> vectors(500);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // The remainder spreads the tweens over the first eight easing values, so tweens 0, 8 and
        // 16 share a curve and the timing is not tied to a single one.
        const auto curve = static_cast<game::EasingType>(i % 8);
        // The second argument runs from 1.0 to 5.99 across the 500 float tweens, so they are not
        // identical copies of each other.
        floats[i].Initialise(0.0f, 1.0f + 0.01f * static_cast<float>(i), 0.0f, 10.0f, curve, game::EasingOption::NORMAL, 0);
        vectors[i].Initialise(0.0f, 2.0f, glm::vec3(0.0f), glm::vec3(1, 2, 3), curve, game::EasingOption::PINGPONG, -1);
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        float sum = 0.0f;
        for (game::FloatTween& tween : floats) sum += tween.UpdateWithDeltaX(0.016f);
        // Only x is read, which is enough to make the sum depend on each vector tween's result.
        for (game::Vector3Tween& tween : vectors) sum += tween.UpdateWithDeltaX(0.016f).x;
        benchmark::DoNotOptimize(sum);
    }
    // 500 float and 500 vector tweens make 1,000 items, so the time per item is an average over
    // both kinds.
    AddCounters(state, static_cast<int64_t>(allocations.Count()), 1000.0);
}
BENCHMARK(BM_ThousandTweens)->Unit(benchmark::kMicrosecond);

} // namespace
