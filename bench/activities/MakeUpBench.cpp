// The make-up scene's painting: one frame of a finger dragging a lipstick over both lips (the
// finger's texture coordinates, the brush into the staging and the shown region of each lip,
// and the upload of the changed rows to GL).

#include "activities/makeup/MakeUpActivityColourPainting.h"
#include "activities/makeup/MakeUpAvatar.h"
#include "activities/makeup/MakeUpFeedback.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/OffscreenGL.h"
#include "character/CharacterInstall.h"
#include "character/makeup/CharacterMakeUp.h"
#include "character/model/Character.h"
#include "character/texture/CharacterTextureSet.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/testing/TestWorld.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Regions = game::CharacterMakeUp::Regions;

// Lips of the size the full-resolution rig gives them, side by side on one 1024 page.
constexpr int k_lipW = 256;
constexpr int k_lipH = 96;

// The same text is written to the data tree for both rig levels and parsed again for the skeleton,
// so the lip rectangles agree in both places.
std::string LipAtlas() {
    std::string atlas = "face.png\nsize: 1024, 1024\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    const char* names[] = {"lip_top", "lip_bottom"};
    for (int i = 0; i < 2; ++i) {
        // Two spare pixels separate the lips: the first starts at x = 0 and the second at 258,
        // ending at 514, well inside the 1024 page.
        atlas += std::string(names[i]) + "\n  rotate: false\n  xy: " + std::to_string(i * (k_lipW + 2)) + ", 0\n  size: " +
                 std::to_string(k_lipW) + ", " + std::to_string(k_lipH) + "\n  orig: " + std::to_string(k_lipW) + ", " +
                 std::to_string(k_lipH) + "\n  offset: 0, 0\n  index: -1\n";
    }
    return atlas;
}

// Slots and attachments carry the atlas entries' names, and the painting activity below is given
// the same two names. Change them together.
constexpr const char* k_lipSkeleton = R"({"skeleton": {"name": "face"}, "bones": [{"name": "root"}, {"name": "head", "parent": "root"}],
    "slots": [{"name": "lip_top", "bone": "head", "attachment": "lip_top"}, {"name": "lip_bottom", "bone": "head", "attachment": "lip_bottom"}],
    "skins": {"default": {"lip_top": {"lip_top": {"width": 1, "height": 1}}, "lip_bottom": {"lip_bottom": {"width": 1, "height": 1}}}}})";

// Encodes a single-colour image as four channels. The cast relies on Color32 being four tightly
// packed bytes.
std::string Png(int in_w, int in_h, engine::Color32 in_colour) {
    const std::vector<engine::Color32> pixels(static_cast<std::size_t>(in_w) * in_h, in_colour);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    const std::vector<uint8_t> png = engine::EncodePng(in_w, in_h, 4, std::span(bytes, pixels.size() * 4));
    return std::string(png.begin(), png.end());
}

// Supplies just what the painting needs: the make-up, the skeleton and the scale. The two public
// pointers are borrowed and have to be set before the avatar is handed to the activity.
class BenchAvatar final : public game::IMakeUpAvatar {
public:
    game::Characters GetCharacterType() const override { return game::Characters::MORVELLA; }
    game::Character* GetCharacter() const override { return nullptr; }
    game::CharacterMakeUp* GetMakeUp() const override { return m_makeUp; }
    game::CharacterAttachments* GetAttachments() const override { return nullptr; }
    engine::SkeletonAnimation* GetSkeletonAnimation() const override { return m_animation; }
    // A lip spans 4 x 1.5 world units: 64 pixels a unit.
    float GetSkeletonScale() const override { return 1.0f / 64.0f; }
    int GetSortingOrder() const override { return 0; }
    void PlayAnimation(int, std::string_view, bool, float, bool) override {}
    void ReactToSuccess() override {}

    game::CharacterMakeUp* m_makeUp = nullptr;
    engine::SkeletonAnimation* m_animation = nullptr;
};

// The paint sound keeps playing; nothing else is reported.
class QuietFeedback final : public game::IMakeUpFeedback {
public:
    int PlaySound(std::string_view) override { return 1; }
    void StopSound(int) override {}
    void AddScore(float, std::string_view, const glm::vec3&) override {}
    void SendTutorialMessage(std::string_view) override {}
    void LogSceneEvent(std::string_view, std::string_view, std::string_view) override {}
};

// Builds a small world with two lips, presses a finger on them, checks that the drag really
// paints, and only then times further frames of the same drag. A failed check skips the benchmark,
// so no time is reported for a drag that paints nothing.
void BM_MakeUpLipDragFrame(benchmark::State& state) {
    if (!bench::OpenGL()) return state.SkipWithError("no offscreen GL context");
    engine::testing::TestWorld world;
    // Component types are registered before the step that brings up the global director described
    // in the JSON below.
    game::RegisterFrameworkComponents(world->GetComponentRegistry());
    game::InstallCharacter(world.GetWorld());
    world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    // Both quality levels get the atlas, so the bench does not depend on which one is loaded.
    for (const char* level : {"Med", "High"}) world.WriteData(std::string("CharacterMasterRig/") + level + "/character_master_rig.atlas.txt", LipAtlas());
    // Rows from the top: her lips, brows and lids in a soft pink, then "Cherry" in red.
    std::vector<engine::Color32> gradients(32, engine::Color32{230, 170, 180, 255});
    // The image is 8 by 4, so pixels 0 to 7 are its lowest row. Counted from the top that is row
    // 3, the one the JSON names "Cherry"; the other 24 pixels stay pink.
    std::fill(gradients.begin(), gradients.begin() + 8, engine::Color32{200, 20, 40, 255});  // lowest row first
    const auto* gradientBytes = reinterpret_cast<const uint8_t*>(gradients.data());
    const std::vector<uint8_t> gradientPng = engine::EncodePng(8, 4, 4, std::span(gradientBytes, gradients.size() * 4));
    world.WriteData("CustomisableTexture/gradients_tex.bytes", std::string(gradientPng.begin(), gradientPng.end()));
    world.WriteData("CustomisableTexture/gradients.json", R"({"Palettes": {}, "Gradients": [{"Name": "LipsMorvella", "Row": 0},
        {"Name": "BrowsMorvella", "Row": 1}, {"Name": "LidsMorvella", "Row": 2}, {"Name": "Cherry", "Row": 3}]})");
    for (Regions region : {Regions::LIP_TOP, Regions::LIP_BOTTOM}) {
        world.WriteData(game::CharacterMakeUp::GetPatternPath(region, "morvella"), Png(k_lipW, k_lipH, {180, 180, 180, 255}));
    }
    world.Step();  // the global director and its texture service come up

    world->CreateObject("Camera").AddComponent<engine::Camera>()->m_orthographicSize = 5.0f;
    auto* animation = world->CreateObject("Avatar").AddComponent<engine::SkeletonAnimation>();
    auto asset = std::make_shared<engine::SkeletonDataAsset>();
    asset->m_data = engine::ReadSkeletonData(k_lipSkeleton, "face");
    std::string error;
    std::optional<engine::AtlasData> atlas = engine::ParseAtlas(LipAtlas(), error);
    // Stops before BindAtlas, which dereferences both the data and the atlas.
    if (asset->m_data == nullptr || !atlas) return state.SkipWithError("the lip rig does not parse");
    // The list of page textures is empty: the atlas is here for the lips' rectangles, not for
    // drawing.
    asset->m_atlas = std::make_shared<engine::SkeletonAtlas>(std::move(*atlas), std::vector<std::shared_ptr<engine::Texture>>{});
    // The asset is completed, with its data parsed and its atlas bound, before the component is
    // initialised from it.
    engine::BindAtlas(*asset->m_data, *asset->m_atlas, "face");
    animation->m_skeletonDataAsset = asset;
    animation->Initialize(false);
    // Done by hand because the world is not stepped again after this point.
    animation->GetSkeleton()->UpdateWorldTransform();

    game::Character::Data data;
    data.Char = "MORVELLA";
    data.Name = "morvella";
    data.Type = "CUSTOMER";
    std::shared_ptr<game::Character> record = game::Character::FromData(data, "bench");
    // The order of these locals matters: the make-up is built on the record and the set, the
    // avatar points to the make-up, and the activity is given the avatar. Destruction runs in
    // reverse, so the activity goes first.
    game::CharacterTextureSet set("morvella", *animation, 1, false);
    game::CharacterMakeUp makeUp(*record, set);
    makeUp.ApplyLoadedTexture();
    BenchAvatar avatar;
    avatar.m_makeUp = &makeUp;
    avatar.m_animation = animation;
    QuietFeedback feedback;
    // The brush is 64 pixels square, with an outer radius of 32, half its width, and a core radius
    // of 10.
    game::MakeUpActivityColourPainting lips(
        avatar, feedback,
        {game::MakeUpActivityType::LIPSTICK_COLOUR, {Regions::LIP_TOP, Regions::LIP_BOTTOM}, {"lip_top", "lip_bottom"},
         std::make_shared<const game::TextureRegion::Brush>(game::TextureRegion::GenerateRoundBrush(64, 64, 10.0f, 32.0f, 1.0f, 1.0f, false)),
         "MakeUp_LIPS", game::k_eyesOpenSectionAnims, "", true});
    // Dereferenced at once, so the step above must already have brought up the director and this
    // service.
    game::CustomisableTextureService& service = *game::GlobalDirector::Service<game::CustomisableTextureService>();
    lips.OnStart();
    // The colour is chosen before the finger goes down, so the drags that follow already have
    // "Cherry" to paint with.
    lips.OnItemSelected("Cherry", game::LockBank::LockType::NONE, true);
    lips.OnInputDown({640.0f, 360.0f});

    // Side to side across the lips, 6 pixels a frame, as a child's finger moves.
    int step = 0;
    // The finger swings 110 pixels to each side and 20 up and down. The sideways move peaks at 110
    // * 0.05 = 5.5 pixels a frame and the vertical one at 20 * 0.11 = 2.2, which together stay
    // just under 6. The increment sits in the x line, so y uses a step one higher than x does.
    const auto frame = [&] {
        const float x = 640.0f + 110.0f * std::sin(static_cast<float>(step++) * 0.05f);
        lips.OnInputDragged({x, 360.0f + 20.0f * std::cos(static_cast<float>(step) * 0.11f)});
        // Called directly, as no world step runs in the loop; without it the frame would leave out
        // the upload.
        service.ServiceLateUpdate();
    };
    // Thirty untimed frames take x from 640 to about 749 and y from about 380 to 340, so the
    // finger crosses the lips vertically before the check. They also keep first-use costs out of
    // the timing.
    for (int i = 0; i < 30; ++i) frame();
    // Waits for the queued GL work, so that none of it runs into the first timed frame.
    glFinish();
    // Both lips must have taken the red where the finger went.
    const std::vector<engine::Color32> staged = makeUp.GetPersistentTexture()->GetPixels32();
    for (Regions region : {Regions::LIP_TOP, Regions::LIP_BOTTOM}) {
        const game::TextureRegion& saving = *makeUp.GetSavingRegion(region);
        // Index of the region's middle pixel in the row-by-row page: a 256 by 96 region is sampled
        // 128 across and 48 up from its corner.
        const engine::Color32 middle = staged[static_cast<std::size_t>((saving.y + saving.h / 2) * makeUp.GetPersistentTexture()->w() +
                                                                       saving.x + saving.w / 2)];
        // Green tells the colours apart: 20 in "Cherry" against 170 in the soft pink, with 100
        // between them.
        if (middle.g > 100) return state.SkipWithError("the drag did not paint both lips");
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        frame();
        // Read straight after the frame, so the count leaves out whatever glFinish allocates.
        allocations += scope.Count();
        // Draining GL with the clock stopped keeps a backlog from slowing a later timed frame. The
        // reported time is therefore the cost of issuing the frame, not of the GPU finishing it.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    lips.OnInputUp();
    // The mean over the timed frames; the warm-up frames are not counted.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MakeUpLipDragFrame)->Unit(benchmark::kMicrosecond);

} // namespace
