// Hair per frame: 96 strands of 15 segments stepped and re-meshed (three heads' worth), with the
// allocations counted once warmed up; a strand column repainted and uploaded.

#include "bench/common/AllocationCounter.h"
#include "bench/common/OffscreenGL.h"
#include "hair/sim/HairFactory.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int k_strands = 96;

struct Heads {
    Heads() {
        tex = std::make_shared<game::HairTextureSet>(2048, 2048, 1.0f);
        auto peg = std::make_shared<const std::vector<float>>(std::vector<float>{70.0f, 290.0f});
        auto flex = std::make_shared<const std::vector<float>>(std::vector<float>{30.0f, 26.0f, 22.0f, 20.0f, 18.0f});
        for (int i = 0; i < k_strands; ++i) {
            strands.push_back(game::HairFactory::CreateHairStrand(0, 14.0f, 14.0f, 2.0f, 1.0f, tex, i % 32));
            game::HairStrand& strand = *strands.back();
            game::HairStrandContext& context = strand.GetContext();
            context.m_hasRoot = true;
            context.m_hasHead = true;
            context.m_headAngle = 270.0f;
            context.m_motionDamping = 0.8f;
            context.m_type = game::HairStrandType::BACK;
            context.m_rootPosition = {0.05f * static_cast<float>(i), 0.0f, 1.0f};
            strand.SetPegAngles(peg);
            strand.SetFlexAngles(flex);
            strand.InitializeStrandPosition(40.0f + static_cast<float>(i));
        }
    }
    // The head sways, so every strand has work to do.
    void Step(int in_frame) {
        const float sway = 0.3f * std::sin(static_cast<float>(in_frame) * 0.1f);
        for (std::size_t i = 0; i < strands.size(); ++i) {
            strands[i]->GetContext().m_rootPosition.x = 0.05f * static_cast<float>(i) + sway;
            strands[i]->FixedStep(0.02f);
        }
    }
    void Mesh() {
        for (const auto& strand : strands) strand->UpdateMesh();
    }
    std::shared_ptr<game::HairTextureSet> tex;
    std::vector<std::unique_ptr<game::HairStrand>> strands;
};

void BM_FixedStep96x15(benchmark::State& state) {
    Heads heads;
    int frame = 0;
    for (int i = 0; i < 10; ++i) heads.Step(frame++);
    bench::AllocationScope allocations;
    for (auto _ : state) heads.Step(frame++);
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_FixedStep96x15)->Unit(benchmark::kMicrosecond);

void BM_Remesh96x15(benchmark::State& state) {
    Heads heads;
    int frame = 0;
    for (int i = 0; i < 10; ++i) {
        heads.Step(frame++);
        heads.Mesh();
    }
    bench::AllocationScope allocations;
    for (auto _ : state) heads.Mesh();  // the whole mesh is rebuilt whether the strand moved or not
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_Remesh96x15)->Unit(benchmark::kMicrosecond);

// A frame of three heads of 32 strands: a fixed step and the meshes.
void BM_ThreeHeadsFrame(benchmark::State& state) {
    Heads heads;
    int frame = 0;
    for (int i = 0; i < 10; ++i) {
        heads.Step(frame++);
        heads.Mesh();
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        heads.Step(frame++);
        heads.Mesh();
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_ThreeHeadsFrame)->Unit(benchmark::kMicrosecond);

// One colour dab's worth of rows (128 at 2048) repainted in one column, then uploaded; the
// argument times both (0), the painting alone (1) or the upload alone (2).
void BM_ColumnDabAndUpload(benchmark::State& state) {
    if (!bench::OpenGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    const int64_t part = state.range(0);
    game::HairTextureSet set("CustomisableTexture/HairPatterns.atlas", 1);
    game::HairStrandColumn& column = *set.FindStrand(5);
    game::HairStrandColumn::Colours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = glm::vec4(0.1f * static_cast<float>(i), 0.3f, 0.2f, 1.0f);
    column.Init(0.2f, colours, game::HairPatternType::Straight);  // 136 rows
    set.UploadChanges();
    float length = 0.2f;
    for (auto _ : state) {
        length = length > 0.15f ? 0.1f : 0.2f;  // alternately grow and cut 68 rows
        if (part == 2) state.PauseTiming();
        if (length > 0.15f) {
            column.Grow(length);
        } else {
            column.Cut(length, false);
        }
        if (part == 2) state.ResumeTiming();
        if (part == 1) state.PauseTiming();
        set.UploadChanges();
        if (part == 1) state.ResumeTiming();
    }
}
BENCHMARK(BM_ColumnDabAndUpload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
