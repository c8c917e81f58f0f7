// A head's strand on screen: drawn with the hair material in the colour its column was painted,
// darker where it is wet, lit by the glow. Offscreen GL.

#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/sim/HairStrand.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Png.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/OffscreenGLEnvironment.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

constexpr int k_size = 64;

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new engine::testing::OffscreenGLEnvironment(k_size, k_size));

// A camera 3 units high centred 1 below the head: 21.3 pixels a unit. One front lock of length 2
// hangs from the head at the origin, so its middle (y -1) is at the screen's centre.
constexpr const char* k_scene = R"({"objects": [
  {"name": "Camera", "position": [0, -1], "components": [{"type": "Camera", "m_orthographicSize": 1.5,
      "m_backgroundColor": [1, 1, 1, 1]}]},
  {"name": "Director", "components": [{"type": "HairTestDirector"}]},
  {"name": "Head", "components": [{"type": "HairHead", "StyleAtlas": "Solid"}],
   "children": [{"name": "Lock", "components": [{"type": "HairRoot", "HairIndex": 0, "m_length": 2, "CreationAngle": 0,
       "m_widthMultiplier": 0.3, "m_segmentResolutionModifier": 0.5}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]}
]})";

// Every straight piece opaque white: the strand shows the lightest colour of its gradient.
constexpr const char* k_patternAtlas =
    "solid.png\nsize: 4, 8\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n"
    "Straight\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n"
    "Straight-Root\n  rotate: false\n  xy: 0, 4\n  size: 4, 2\n  orig: 4, 2\n  offset: 0, 0\n  index: -1\n"
    "Straight-End\n  rotate: false\n  xy: 0, 6\n  size: 4, 2\n  orig: 4, 2\n  offset: 0, 0\n  index: -1\n";

class HairStrandRenderTest : public ::testing::Test {
protected:
    HairStrandRenderTest() : m_previousW(engine::Screen::GetWidth()), m_previousH(engine::Screen::GetHeight()) {
        engine::Screen::SetSize(k_size, k_size);
        const std::vector<uint8_t> png = engine::EncodePng(4, 8, 4, std::vector<uint8_t>(4 * 8 * 4, 255));
        m_world.WriteData("CustomisableTexture/Solid.atlas.txt", k_patternAtlas);
        m_world.WriteData("CustomisableTexture/solid.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        m_world.WriteData("Scenes/Lock.json", k_scene);
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallHair(m_world.GetWorld());
        GlobalDirector::GetInstance();
        m_world.Step();
        EXPECT_TRUE(m_world->LoadSceneNow("Lock"));
        m_pipeline = std::make_unique<engine::RenderPipeline>(m_world.GetWorld());
        m_world.Step(30);  // the director is ready, the lock hangs still
        HairHead* head = m_world->FindObject("Head")->GetComponent<HairHead>();
        m_root = head != nullptr && !head->GetRoots().empty() ? head->GetRoots().front().Get() : nullptr;
    }
    ~HairStrandRenderTest() override { engine::Screen::SetSize(m_previousW, m_previousH); }

    engine::Color32 Pixel(int in_x, int in_y) { return m_pipeline->CaptureScreenshotAsTexture()->GetPixel32(in_x, in_y); }
    static int Sum(engine::Color32 in_c) { return in_c.r + in_c.g + in_c.b; }

    engine::ScopedLogCapture m_log;
    int m_previousW;
    int m_previousH;
    engine::testing::TestWorld m_world{0.02};
    std::unique_ptr<engine::RenderPipeline> m_pipeline;
    HairRoot* m_root = nullptr;
};

TEST_F(HairStrandRenderTest, TheLockShowsItsColourDarkerWetAndBrighterGlowing) {
    ASSERT_NE(m_root, nullptr) << m_log.GetText();
    ASSERT_NE(m_root->GetStrand(), nullptr);
    // Dry: the lightest chestnut of the default gradient, on the white background.
    const engine::Color32 dry = Pixel(32, 32);
    EXPECT_GT(dry.r, dry.g) << m_log.GetText();
    EXPECT_GT(dry.g, dry.b);
    EXPECT_LT(Sum(dry), 3 * 230);
    const engine::Color32 beside = Pixel(50, 32);
    EXPECT_EQ(Sum(beside), 3 * 255);

    // Glowing: lifted towards the warm shine once the fade (0.2 s) has run.
    m_root->SetGlowing(true);
    m_world.Step(15);
    const engine::Color32 glowing = Pixel(32, 32);
    EXPECT_GT(Sum(glowing), Sum(dry) + 60);
    EXPECT_GE(glowing.r, glowing.b);
    m_root->SetGlowing(false);
    m_world.Step(15);
    EXPECT_NEAR(Sum(Pixel(32, 32)), Sum(dry), 6);

    // Wet: the wet tint darkens it.
    HairStrand& strand = *m_root->GetStrand();
    for (int i = 0; i < strand.GetSegmentCount(); ++i) strand.GetSegment(i).Wet = 1.0f;
    m_world.Step();
    EXPECT_LT(Sum(Pixel(32, 32)), Sum(dry) - 60);
}

} // namespace
} // namespace game
