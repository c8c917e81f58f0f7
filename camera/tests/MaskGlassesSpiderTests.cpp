// The face masks' cut of the camera image and their music, the glasses' logos, and the
// spider's visits from alternating corners.

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterFaceMask.h"
#include "camera/filters/FilterGlasses.h"
#include "camera/filters/FilterSpinnet.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks the camera filters at three levels: the mask's texture rectangle as plain arithmetic, and
// the music, glasses and spider in a small stepped world. The scene tests share a fixture that
// provides a sound bank, a clip and a main camera, because the filters get their sounds and view
// bounds from there rather than from arguments. Each scene test builds its filter by hand, then
// calls Initialize before Activate. Time moves only through Step, so the glasses and spider tests
// pair each step with a Render to let the filter advance.
TEST(FaceMaskUVTests, TheFaceRectangleIsCutRoundItsCentre) {
    FaceInfo info;
    info.width = 100.0f;
    info.height = 120.0f;
    // The centre counts from the middle of the frame, so half the frame is added before dividing:
    // u = (20 + 320) / 640 = 0.53125 and v = (-40 + 240) / 480 = 0.4167.
    info.centre = {20.0f, -40.0f};  // frame units, origin at the frame's centre
    const glm::vec2 frame{640.0f, 480.0f};
    const float cu = (20.0f + 320.0f) / 640.0f;
    const float cv = (-40.0f + 240.0f) / 480.0f;
    struct Case {
        glm::vec2 m_scale, m_offset;
        glm::vec2 m_bottomLeft, m_topRight;
    };
    // Half the face's size as a share of the frame: 50 / 640 = 0.078 across and 60 / 480 = 0.125
    // up. The expected corners lie this far from the centre.
    const float hu = 100.0f / 1280.0f, hv = 120.0f / 960.0f;
    // Scale widens the cut about its centre, while an offset of 1 moves it by half the face's
    // size. In the second case the bottom edge therefore lands on cv and the top on cv + 0.25.
    for (const Case& c : {Case{{1, 1}, {0, 0}, {cu - hu, cv - hv}, {cu + hu, cv + hv}},
                          Case{{1, 1}, {0, 1}, {cu - hu, cv}, {cu + hu, cv + 2 * hv}},  // up by half the height
                          Case{{2, 1}, {0, 0}, {cu - 2 * hu, cv - hv}, {cu + 2 * hu, cv + hv}}}) {
        FilterFaceMask::QuadUVs uvs{};
        FilterFaceMask::UpdateUVs(uvs, info, frame, c.m_scale, c.m_offset);
        EXPECT_NEAR(uvs[0].x, c.m_bottomLeft.x, 1e-5f);
        EXPECT_NEAR(uvs[0].y, c.m_bottomLeft.y, 1e-5f);
        EXPECT_NEAR(uvs[3].x, c.m_topRight.x, 1e-5f);
        EXPECT_NEAR(uvs[3].y, c.m_topRight.y, 1e-5f);
        // Corners run bottom-left, bottom-right, top-left, top-right. These two share their
        // coordinates with the corners checked above, so exact equality holds and the cut stays an
        // upright rectangle.
        EXPECT_EQ(uvs[1], glm::vec2(uvs[3].x, uvs[0].y));  // bottom-right
        EXPECT_EQ(uvs[2], glm::vec2(uvs[0].x, uvs[3].y));  // top-left
    }
    FilterFaceMask::QuadUVs none{};
    // A frame of zero size must leave a usable zero here, not the infinity or NaN that a division
    // by it would give.
    FilterFaceMask::UpdateUVs(none, info, {0.0f, 0.0f}, {1, 1}, {0, 0});  // no session yet
    EXPECT_EQ(none[3], glm::vec2(0.0f));
}

class FilterSceneTests : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        // Eight seconds of a constant level in mono. The clip has to outlast the three seconds
        // played below, or looping would wrap the position and the resume check would mean
        // nothing.
        const std::vector<uint8_t> wav = engine::EncodeWav16(std::vector<float>(48000 * 8, 0.2f), 1, 48000);
        m_world.WriteData("Clips/Long.wav", std::string(wav.begin(), wav.end()));
        m_world.WriteData("AudioSourcePrefab.json",
                          R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
        // The bank allows one instance of the song, and the test later counts on finding exactly
        // one playing.
        m_world.WriteData("Audio/Banks/AudioBank_Mask.json",
                          R"([{"Id": "MaskSong", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/Long"], "Looping": true,
                               "Channel": "MUSIC"}])");
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        GlobalDirector::GetInstance();
        GlobalDirector::Service<AudioService>()->LoadAudioBank(AudioUtils::BuildAudioBankPath("Mask"));
        engine::SceneObject& cameraObject = m_world->CreateObject("Main Camera");
        // The spider's expected corner comes from this camera's view: half height 5, half width 5
        // * 4 / 3 = 6.67.
        cameraObject.SetTag("MainCamera");
        auto* camera = cameraObject.AddComponent<engine::Camera>();
        camera->m_orthographicSize = 5.0f;
        camera->m_aspect = 4.0f / 3.0f;
        m_world.Step(5);  // past the audio service's repeat guard
    }

    // Each step is a tenth of a second, which the step counts in the tests rely on.
    engine::testing::TestWorld m_world{0.1};
    FaceMesh m_mesh;
};

TEST_F(FilterSceneTests, MaskMusicResumesWhereItStopped) {
    engine::SceneObject& root = m_world->CreateObject("Mask");
    auto* mask = root.AddComponent<FilterFaceMask>();
    mask->m_ambientSoundID = "MaskSong";
    {
        // The capture lives in its own block, so it covers the expected complaint from Initialize
        // and nothing after it.
        engine::ScopedLogCapture log;
        mask->Initialize();  // no renderer or art in this fixture
        EXPECT_TRUE(log.Contains("FilterFaceMask::Initialize"));
    }
    EXPECT_FALSE(root.IsActiveSelf());
    mask->Activate();
    m_world.Step(30);  // 3 s
    mask->Deactivate();
    // The position is in samples, so dividing by the clip's 48000 per second gives seconds. The
    // tolerance of 0.25 s leaves room for two and a half steps between the call and the sound.
    EXPECT_NEAR(static_cast<double>(mask->GetMusicTimeSample()) / 48000.0, 3.0, 0.25);
    const int64_t stopped = mask->GetMusicTimeSample();
    mask->Activate();
    AudioService* audio = GlobalDirector::Service<AudioService>();
    const std::vector<int> playing = audio->GetAudioInstanceIds("MaskSong");
    ASSERT_EQ(playing.size(), 1u);
    // A song started afresh would be near sample 0, well below the roughly 144000 stored at the
    // stop.
    EXPECT_GE(audio->GetSoundTimeSample(playing.front()), stopped);
}

TEST_F(FilterSceneTests, GlassesSitAtTheirLandmarkAndLogosFadeTowardsTheMiddleOfTheCurve) {
    engine::SceneObject& root = m_world->CreateObject("Glasses");
    auto* filter = root.AddComponent<FilterGlasses>();
    auto* glasses = m_world->CreateObject("Frames", &root).AddComponent<FilterAttachment>();
    glasses->point = 27;
    glasses->location = FilterAttachment::Location::TOP;  // ignored: the glasses keep to the landmark
    auto* logo = m_world->CreateObject("Logo", &root).AddComponent<engine::SpriteRenderer>();
    // Starts fully transparent, so the alpha seen at the end can only come from the filter.
    logo->SetColor({1, 1, 1, 0});
    filter->m_glasses = glasses;
    filter->m_logos = {engine::Ref<engine::SpriteRenderer>(logo)};
    // The keys span 80 with the peak at 40. A filter that read the curve at either end would leave
    // the logo at 0 instead of 0.8.
    filter->m_alphaAngleCurve = {{0.0f, 0.0f}, {40.0f, 0.8f}, {80.0f, 0.0f}};  // 0.8 at half its length
    filter->Initialize();
    filter->Activate();
    testing::MeshOf(m_mesh, 1);
    // Three seconds of steps give the fade time to settle within 0.01 of its target.
    for (int i = 0; i < 30; ++i) {
        m_world.Step();
        filter->Render(m_mesh, glm::mat4(1.0f));
    }
    EXPECT_NEAR(glasses->GetTransform().GetPosition().y, m_mesh.Vertices()[27].y, 1e-4f);
    EXPECT_NEAR(logo->GetColor().a, 0.8f, 0.01f);
}

TEST_F(FilterSceneTests, TheSpiderComesDownOnTheRightThenOnTheLeft) {
    engine::SceneObject& root = m_world->CreateObject("Spinnet");
    auto* filter = root.AddComponent<FilterSpinnet>();
    engine::SceneObject& spider = m_world->CreateObject("Spider", &root);
    filter->m_spinnet = &spider;
    filter->Initialize();
    filter->Activate();
    const float corner = 5.0f * 4.0f / 3.0f;
    EXPECT_NEAR(filter->GetHidePosition().x, corner, 1e-5f);
    // This mesh is never filled: the positions checked here follow from the camera's view, not
    // from a face.
    FaceMesh mesh;
    for (int i = 0; i < 5; ++i) {  // the descent takes 0.5 s
        m_world.Step();
        filter->Render(mesh, glm::mat4(1.0f));
    }
    // The view runs from 5 down to -5. The first visit stops at 80 percent of that height, so y =
    // 5 - 8 = -3.
    EXPECT_NEAR(spider.GetTransform().GetPosition().y, 5.0f - 10.0f * 0.8f, 1e-4f);
    // Waits for the spider to turn back by itself. The limit of 60 steps, or 6 s, keeps a spider
    // that never ascends from hanging the test.
    for (int i = 0; i < 60 && !filter->IsAscending(); ++i) {
        m_world.Step();
        filter->Render(mesh, glm::mat4(1.0f));
    }
    EXPECT_TRUE(filter->IsAscending());
    // Called by hand to end the visit. This is what moves the hiding place to the other corner and
    // mirrors the spider.
    filter->OnAnimationComplete();
    EXPECT_NEAR(filter->GetHidePosition().x, -corner, 1e-5f);
    EXPECT_LT(spider.GetTransform().GetLocalScale().x, 0.0f);  // facing into the view
    for (int i = 0; i < 5; ++i) {
        m_world.Step();
        filter->Render(mesh, glm::mat4(1.0f));
    }
    // The second visit goes the full height, to y = -5, so the depth changes between visits along
    // with the side.
    EXPECT_NEAR(spider.GetTransform().GetPosition().y, 5.0f - 10.0f * 1.0f, 1e-4f);
}

} // namespace
} // namespace game
