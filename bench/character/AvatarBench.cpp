// One customer avatar on the packaged rig: a settled frame (animation service, skeleton pose,
// mesh and the upload of a painted dab), and building the avatar from her saved record.

#include "bench/common/FrameLoop.h"
#include "bench/common/OffscreenGL.h"
#include "bench/common/PackagedRig.h"
#include "character/tests/AvatarFixture.h"
#include "character/texture/TextureRegion.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/data/RuntimeFileUtils.h"

#include <benchmark/benchmark.h>

namespace {

using bench::UsePackagedRig;
using game::testing::AvatarWorld;

// The saved form of a customer, with one garment and no rings. It is written under the file name
// that the build benchmark's load then reads.
constexpr const char* k_savedCustomer =
    R"({"Char":"SYLPHINE","Name":"sylphine","Type":"CUSTOMER","BodyData":{"Clothing":["top_red"]},"HandData":{"Rings":{}}})";

// Each frame paints one small dab on the avatar's top and steps the world, so the texture upload
// is measured along with the animation. It needs a GL context, the packaged rig and a texture
// region called "top", and is skipped with an error when one is absent.
void BM_AvatarFrameWithPaintedDab(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    if (!bench::OpenGL()) {
        io_state.SkipWithError("no GL context");
        return;
    }
    AvatarWorld world;
    if (!UsePackagedRig(world)) {
        io_state.SkipWithError("no packaged rig in the data tree");
        return;
    }
    game::CharacterAvatar* avatar = world.Create(AvatarWorld::Record("SYLPHINE", "sylphine", {"top_red"}), game::CharacterAvatar::k_editBody);
    game::TextureRegion* top = avatar != nullptr ? avatar->GetTextureSet().FindRegion("top") : nullptr;
    if (top == nullptr) {
        io_state.SkipWithError("the rig's top has no region");
        return;
    }
    // Made once outside the loop, so building the brush is not part of a frame.
    const game::TextureRegion::Brush brush = game::TextureRegion::GenerateRoundBrush(9, 9, 3.0f, 4.0f, 1.0f, 1.0f, false);
    int dab = 0;
    bench::RunFrames(io_state, [&] {
        // The 9-wide dab slides along the region's top edge and starts over before it would cross
        // the right side: for a width of 64, x runs from 0 to 54. The max keeps the divisor at 1
        // or more when the region is 9 wide or narrower.
        top->PrepareWorkRegion(dab % std::max(top->w - 9, 1), 0, 9, 9, false);
        top->ColorBrush(game::Colour(0.9f, 0.3f, 0.5f, 1.0f), brush, 0, 0);
        top->PushWorkArray(false);
        ++dab;
        world.World().Step();
        benchmark::DoNotOptimize(avatar->GetSkeletonAnim()->GetMesh());
    }, 120);
}
BENCHMARK(BM_AvatarFrameWithPaintedDab)->Unit(benchmark::kMicrosecond);

void BM_AvatarBuildFromSavedRecord(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    AvatarWorld world;
    if (!UsePackagedRig(world)) {
        io_state.SkipWithError("no packaged rig in the data tree");
        return;
    }
    // Saved once; each iteration then pays for reading the record as well as for building the
    // avatar.
    game::RuntimeFileUtils::SaveToFile(k_savedCustomer, "sylphine_customer.json", game::FileLocation::PERSISTENT);
    for (auto _ : io_state) {
        std::shared_ptr<game::Character> record = game::Character::LoadCustomerCharacter(game::Characters::SYLPHINE);
        benchmark::DoNotOptimize(world.Create(record, game::CharacterAvatar::k_editBody));
        // Removing the avatar and the step after it are untimed, and they keep avatars from piling
        // up over the iterations.
        io_state.PauseTiming();
        world.Avatars().DestroyAllAvatars();
        world.World().Step();
        io_state.ResumeTiming();
    }
}
BENCHMARK(BM_AvatarBuildFromSavedRecord)->Unit(benchmark::kMillisecond);

} // namespace
