// The nail and dress-up hot paths: a frame of nail painting (a thin-brush stroke, its
// composite and the upload) and an outfit swap on the packaged customer rig.

#include "activities/ActivitiesInstall.h"
#include "activities/dressup/CharacterBody.h"
#include "activities/nails/NailsActivityColourPainting.h"
#include "activities/tests/NailHandFixture.h"
#include "bench/common/FrameLoop.h"
#include "bench/common/OffscreenGL.h"
#include "bench/common/PackagedRig.h"
#include "character/texture/CharacterTextureSet.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

using game::CharacterNails;
using game::NailsActivityColourPainting;

// One frame of a 30-pixel thin-brush stroke on a 256-pixel nail: paint (with its composite of
// the touched rectangle), then the upload of the colour layer and the hand page.
void BM_NailPaintingFrame(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    if (!bench::OpenGL()) {
        io_state.SkipWithError("no GL context");
        return;
    }
    constexpr int k_nailSize = 256;
    game::testing::NailHand hand(k_nailSize);
    CharacterNails& nails = hand.Nails();
    const auto size = NailsActivityColourPainting::ComputeBrushSize(0.075f, 0.05f, k_nailSize);
    const game::TextureRegion::Brush brush = game::TextureRegion::GenerateRoundBrush(
        size.m_width, size.m_width, static_cast<float>(size.m_coreRadius), static_cast<float>(size.m_width / 2), 1.0f, 1.0f, false);
    const std::vector<game::Colour> colours(5, game::Colour(0.9f, 0.2f, 0.5f, 1.0f));
    game::CustomisableTexture* colourLayer = nails.GetActiveEditingColourRegion()->GetCustomisableTexture();
    game::CustomisableTexture* page = nails.GetActiveEditingDisplayRegion()->GetCustomisableTexture();
    constexpr float k_stroke = 30.0f / k_nailSize;
    int frame = 0;
    bench::RunFrames(io_state, [&] {
        // Back and forth across the middle of the nail, 30 pixels a frame.
        const float y = 0.2f + 0.1f * static_cast<float>(frame % 7);
        const bool forward = frame % 2 == 0;
        const glm::vec2 from(forward ? 0.3f : 0.3f + k_stroke, y);
        const glm::vec2 to(forward ? 0.3f + k_stroke : 0.3f, y);
        nails.Paint(colours, brush, from, to, 1.5f);
        colourLayer->ApplyModifications();
        page->ApplyModifications();
        ++frame;
    }, 20);
}
BENCHMARK(BM_NailPaintingFrame)->Unit(benchmark::kMicrosecond);

// A long dress replacing a top and trousers on the packaged rig: AddClothing (the exclusions,
// the hidden slots, the garment's images into the pages) and the pages' upload.
void BM_OutfitSwapDressOverTopAndTrousers(benchmark::State& io_state) {
    engine::ScopedLogCapture log;
    if (!bench::OpenGL()) {
        io_state.SkipWithError("no GL context");
        return;
    }
    game::testing::AvatarWorld world(false);
    game::InstallActivities(world.World().GetWorld());
    if (!bench::UsePackagedRig(world) || !bench::CopyPackagedFolder(world.World(), "Outfits")) {
        io_state.SkipWithError("no packaged rig or outfits in the data tree");
        return;
    }
    game::CharacterAvatar* avatar =
        world.Create(game::testing::AvatarWorld::Record("SYLPHINE", "sylphine", {"top_star_sunny", "trousers_plum"}), game::CharacterAvatar::k_editBody);
    auto* body = avatar != nullptr ? dynamic_cast<game::CharacterBody*>(avatar->GetBody()) : nullptr;
    if (body == nullptr) {
        io_state.SkipWithError("the avatar has no clothing layer");
        return;
    }
    for (auto _ : io_state) {
        if (body->AddClothing("dress_long_rose", true, true) == nullptr) {
            io_state.SkipWithError("the dress did not go on");
            return;
        }
        body->GetTextureSet().ForceApply();
        io_state.PauseTiming();
        body->AddClothing("top_star_sunny", true, true);
        body->AddClothing("trousers_plum", true, true);
        body->GetTextureSet().ForceApply();
        io_state.ResumeTiming();
    }
}
BENCHMARK(BM_OutfitSwapDressOverTopAndTrousers)->Unit(benchmark::kMillisecond);

} // namespace
