// Skeletons: three skeletons of 60 bones and 80 slots (a quarter of them meshes weighted on two
// bones) played, posed and meshed every frame through their SkeletonAnimation components, with
// a cross-fade between two animations every second.

#include "bench/common/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AtlasFormat.h"
#include "engine/render/Mesh.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// Builds a skeleton in memory as JSON, runs it through the engine's own reader and times whole
// world frames with three instances of it playing. Keys supplies the timelines, MakeAsset puts
// bones, slots, attachments and two animations around them and binds an atlas that has regions but
// no textures, and the benchmark shares the one asset between its components. Bones, slots,
// regions and attachments refer to each other by generated names, "b0" to "b59" and "s0" to "s79",
// so a change to the naming has to be made everywhere at once.
constexpr int k_bones = 60;
constexpr int k_slots = 80;

// Five keys a quarter of a second apart, from 0 to 1, swinging between plus and minus the
// amplitude. An even key count index gives plus, so the first and last keys are equal and the loop
// closes without a jump. With in_pair the swing becomes a factor around 1 with x and y opposed:
// amplitude 5 gives 1.05 and 0.95, then 0.95 and 1.05.
nlohmann::json Keys(float in_amplitude, bool in_pair) {
    nlohmann::json keys = nlohmann::json::array();
    for (int k = 0; k <= 4; ++k) {
        const float value = (k % 2 == 0 ? 1.0f : -1.0f) * in_amplitude;
        nlohmann::json key = {{"time", 0.25 * k}, {"curve", {0.4, 0.0, 0.6, 1.0}}};
        if (in_pair) {
            key["x"] = 1.0f + value * 0.01f;
            key["y"] = 1.0f - value * 0.01f;
        } else {
            key["value"] = value;
        }
        keys.push_back(key);
    }
    return keys;
}

// Returns null when the JSON does not load or the atlas does not bind, which the benchmark reports
// as a skip.
std::shared_ptr<engine::SkeletonDataAsset> MakeAsset() {
    nlohmann::json json;
    for (int b = 0; b < k_bones; ++b) {
        nlohmann::json bone = {{"name", "b" + std::to_string(b)}, {"x", 0.3}, {"y", 0.2}, {"rotation", b * 7 % 30}};
        // The bones form a binary tree: b5 and b6 both hang from b2. A parent's number is lower
        // than its child's, so parents come first in the list.
        if (b > 0) bone["parent"] = "b" + std::to_string((b - 1) / 2);
        json["bones"].push_back(bone);
    }
    engine::AtlasData atlas;
    engine::AtlasPage& page = atlas.m_pages.emplace_back();
    page.m_file = "bench.png";
    page.m_width = page.m_height = 1024;
    for (int s = 0; s < k_slots; ++s) {
        const std::string name = "s" + std::to_string(s);
        // There are more slots than bones, so the numbering wraps: s63 sits on b3, and b0 to b19
        // carry two slots each.
        const std::string bone = "b" + std::to_string(s % k_bones);
        json["slots"].push_back({{"name", name}, {"bone", bone}, {"attachment", name}});
        engine::AtlasRegion& region = page.m_regions.emplace_back();
        region.m_name = name;
        // Ten regions to a row, 96 pixels apart and 90 wide. The 80 slots fill eight rows, and the
        // last region ends at 954 by 762, inside the page.
        region.m_x = (s % 10) * 96;
        region.m_y = (s / 10) * 96;
        region.m_width = region.m_height = 90;
        region.m_rotate = s % 3 == 0;
        // Three slots in four get a plain quad; s3, s7, s11 and so on fall through to the mesh
        // below.
        if (s % 4 != 3) {
            json["skins"]["default"][name][name] = {{"width", 0.9}, {"height", 0.9}};
            continue;
        }
        // A 3 x 3 grid leaning on the slot's bone and its parent.
        nlohmann::json mesh = {{"type", "mesh"}};
        const std::string parent = "b" + std::to_string(std::max(0, (s % k_bones - 1) / 2));
        for (int v = 0; v < 9; ++v) {
            const float u = (v % 3) * 0.5f, w = (v / 3) * 0.5f;
            mesh["uvs"].push_back(u);
            mesh["uvs"].push_back(w);
            // The two weights of 0.5 add up to 1 for each vertex. Each influence has four members,
            // so the JSON library reads the braces as arrays rather than as key and value pairs.
            mesh["weights"].push_back({{bone, u - 0.5f, w - 0.5f, 0.5f}, {parent, u, w, 0.5f}});
        }
        for (int cell = 0; cell < 4; ++cell) {
            // The cell's first corner in the three-wide grid: cells 0 to 3 start at vertices 0, 1,
            // 3 and 4. Cell 3 gives the triangles 4, 5, 8 and 4, 8, 7.
            const int a = (cell / 2) * 3 + cell % 2;
            for (int index : {a, a + 1, a + 4, a, a + 4, a + 3}) mesh["triangles"].push_back(index);
        }
        json["skins"]["default"][name][name] = mesh;
    }
    // Declares the event by name; both animations fire it at 0.5 seconds.
    json["events"]["beat"] = nlohmann::json::object();
    for (const char* animation : {"sway", "bounce"}) {
        nlohmann::json& bones = json["animations"][animation]["bones"];
        for (int b = 0; b < k_bones; ++b) {
            nlohmann::json& timelines = bones["b" + std::to_string(b)];
            timelines["rotate"] = Keys(animation[0] == 's' ? 10.0f : 20.0f, false);
            if (b % 3 == 0) timelines["scale"] = Keys(5.0f, true);
        }
        // Ten slots, s0 to s72, also change colour. These are all quads, since a multiple of 8 is
        // never a mesh slot.
        for (int s = 0; s < k_slots; s += 8) {
            json["animations"][animation]["slots"]["s" + std::to_string(s)]["color"] = {
                {{"time", 0}, {"color", {1, 1, 1, 1}}}, {{"time", 1}, {"color", {1, 0.5, 0.8, 1}}}};
        }
        json["animations"][animation]["events"] = {{{"time", 0.5}, {"name", "beat"}}};
    }
    auto asset = std::make_shared<engine::SkeletonDataAsset>();
    asset->m_data = engine::ReadSkeletonData(json.dump(), "bench");
    asset->m_atlas = std::make_shared<engine::SkeletonAtlas>(std::move(atlas), std::vector<std::shared_ptr<engine::Texture>>{});
    // The data is tested first because BindAtlas takes it by reference.
    if (asset->m_data == nullptr || !engine::BindAtlas(*asset->m_data, *asset->m_atlas, "bench")) return nullptr;
    return asset;
}

void BM_SkeletonsUpdatePoseAndMesh(benchmark::State& io_state) {
    engine::testing::TestWorld test(1.0 / 60.0);
    std::shared_ptr<engine::SkeletonDataAsset> asset = MakeAsset();
    if (asset == nullptr) {
        io_state.SkipWithError("the bench skeleton did not load");
        return;
    }
    std::vector<engine::SkeletonAnimation*> skeletons;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& object = test->CreateObject("Skeleton");
        engine::SkeletonAnimation* skeleton = object.AddComponent<engine::SkeletonAnimation>();
        skeleton->m_skeletonDataAsset = asset;
        skeleton->Initialize(false);
        // Set before the first SetAnimation, so the switches below fade over 0.3 seconds, about 18
        // of every 60 frames.
        skeleton->GetAnimationState()->GetData().m_defaultMix = 0.3f;
        skeleton->GetAnimationState()->SetAnimation(0, "sway", true);
        skeletons.push_back(skeleton);
    }
    int frame = 0;
    std::size_t vertices = 0;
    bench::RunFrames(io_state, [&] {
        // Frame 60 switches to "bounce", frame 120 back to "sway", and so on, so a switch always
        // changes the animation.
        if (++frame % 60 == 0) {
            for (engine::SkeletonAnimation* skeleton : skeletons) {
                skeleton->GetAnimationState()->SetAnimation(0, frame % 120 == 0 ? "sway" : "bounce", true);
            }
        }
        test.Step();
        // Restarted each frame, so the counter reports one frame's vertices and not a running sum.
        vertices = 0;
        for (engine::SkeletonAnimation* skeleton : skeletons) vertices += skeleton->GetMesh()->GetVertices().size();
        benchmark::DoNotOptimize(vertices);
    }, 300);
    io_state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_SkeletonsUpdatePoseAndMesh)->Unit(benchmark::kMicrosecond);

} // namespace
