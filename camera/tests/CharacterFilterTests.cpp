// The character filters: part placement and scale, make-up, and each gimmick's timing and sounds.

#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterCharacter.h"
#include "camera/filters/FilterCharacterGimmicks.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "engine/audio/WavFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

// Runs the character filters against the framework's audio service in a small test world, with a
// synthetic face in place of the camera. SetUp writes the director's prefab, a clip and a sound
// bank as world data and then loads them. A test builds its object tree by hand, fills the
// filter's fields and calls Initialize before Activate. Show then drives the frames, and the
// checks read what the filter left in transforms, colours and sound instances. The mesh and the
// frame number belong to the fixture, so both carry on from one Show call to the next within a
// test.
class CharacterFilterTests : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        // 96000 mono samples at 48000 a second make a clip of 2 s. The fang test runs 40 frames of
        // 0.02 s, or 0.8 s, before its last count, so the first sound has not run out by then.
        const std::vector<uint8_t> wav = engine::EncodeWav16(std::vector<float>(96000, 0.2f), 1, 48000);
        m_world.WriteData("Clips/Long.wav", std::string(wav.begin(), wav.end()));
        m_world.WriteData("AudioSourcePrefab.json",
                          R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
        // The limit of 3 on the one-shot sounds leaves room for a repeat: a filter that started
        // its sound again on a later frame would show up as a count above 1.
        m_world.WriteData("Audio/Banks/AudioBank_Selfie.json", R"([
          {"Id": "SFX_Selfie_FangsGrow", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Channel": "SFX"},
          {"Id": "SFX_Selfie_FangsRetract", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Channel": "SFX"},
          {"Id": "Howl", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Channel": "SFX"},
          {"Id": "Music_Selfie_SylphineTheme", "MaxNumberInstances": 1, "ResourcePaths": ["Clips/Long"], "Looping": true,
           "Channel": "MUSIC"}])");
        // The component types are registered before the director is first asked for, because its
        // prefab names its component by a type string.
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        GlobalDirector::GetInstance();
        GlobalDirector::Service<AudioService>()->LoadAudioBank(AudioUtils::BuildAudioBankPath("Selfie"));
        m_world.Step();
    }

    int Instances(std::string_view in_sound) {
        AudioService* audio = GlobalDirector::Service<AudioService>();
        int playing = 0;
        // An id alone is not enough: an instance that is still listed but no longer plays adds 0.
        for (int id : audio->GetAudioInstanceIds(in_sound)) playing += audio->IsSoundPlaying(id) ? 1 : 0;
        return playing;
    }

    // in_frames frames of the face with the mouth open or closed.
    void Show(FilterCharacter& io_filter, bool in_mouthOpen, int in_frames = 1, const glm::mat4& in_matrix = glm::mat4(1.0f)) {
        for (int i = 0; i < in_frames; ++i) {
            // The step comes first, so the filter renders with the time of the new frame. Render
            // is called directly here, once per step.
            m_world.Step();
            // The number goes up before use, so the first mesh is frame 1 and no later mesh
            // repeats a frame number.
            testing::MeshOf(m_mesh, ++m_frame, in_mouthOpen ? 1.0f : 0.0f);
            io_filter.Render(m_mesh, in_matrix);
        }
    }

    engine::SceneObject& Child(engine::SceneObject& in_parent, const char* in_name) {
        return m_world->CreateObject(in_name, &in_parent);
    }

    engine::testing::TestWorld m_world;
    // Holds the face of the last frame shown, which is why the tests can compare part positions
    // with its vertices after Show returns.
    FaceMesh m_mesh;
    int m_frame = 0;
};

TEST_F(CharacterFilterTests, PartsScaleWithTheFaceAndMakeUpFollowsItsSwitch) {
    struct Case {
        bool m_showMakeup;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        engine::SceneObject& root = m_world->CreateObject("Character");
        auto* filter = root.AddComponent<FilterCharacter>();
        engine::SceneObject& container = Child(root, "Container");
        engine::SceneObject& uniform = Child(root, "Uniform");
        auto* nose = Child(container, "Nose").AddComponent<FilterAttachment>();
        nose->point = 30;
        // The make-up hangs directly under the root, beside the two scaled containers, so its own
        // local scale can be checked without theirs mixed in.
        engine::SceneObject& makeupLeft = Child(root, "MakeupLeft");
        engine::SceneObject& makeupRight = Child(root, "MakeupRight");
        filter->m_container = &container;
        filter->m_uniformContainer = &uniform;
        filter->m_makeupLeft = &makeupLeft;
        filter->m_makeupRight = &makeupRight;
        filter->m_showMakeup = c.m_showMakeup;
        filter->Initialize();
        // Initialize leaves the whole object switched off; it takes Activate before the frames are
        // shown.
        EXPECT_FALSE(root.IsActiveSelf());
        filter->Activate();
        // The 10 x 10 face shown 11.3 x 13 world units large: the reference size.
        const glm::mat4 matrix = glm::scale(glm::mat4(1.0f), glm::vec3(1.13f, 1.3f, 1.0f));
        Show(*filter, false, 1, matrix);
        EXPECT_NEAR(container.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(container.GetTransform().GetLocalScale().y, 1.0f, 1e-4f);
        EXPECT_NEAR(uniform.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
        // The part has to land on landmark 30 after the matrix is applied, so the expected height
        // is the transformed vertex and not the raw one.
        EXPECT_NEAR(nose->GetTransform().GetPosition().y, (matrix * glm::vec4(m_mesh.Vertices()[30], 1.0f)).y, 1e-4f);
        EXPECT_EQ(makeupLeft.IsActiveSelf(), c.m_showMakeup);
        EXPECT_EQ(makeupRight.IsActiveSelf(), c.m_showMakeup);
        if (c.m_showMakeup) {
            // One eye 2 of 10 wide, 1 of 10 open, mirrored on the right.
            EXPECT_NEAR(makeupLeft.GetTransform().GetLocalScale().x, 0.2f * 5.0f, 1e-4f);
            // The scale follows the eye's share of the face, so the matrix's 1.3 does not appear:
            // 1 of 10 open gives 0.1 * 25 = 2.5, and the width gives 0.2 * 5 = 1, or -1 on the
            // mirrored side.
            EXPECT_NEAR(makeupLeft.GetTransform().GetLocalScale().y, 0.1f * 25.0f, 1e-4f);
            EXPECT_NEAR(makeupRight.GetTransform().GetLocalScale().x, -0.2f * 5.0f, 1e-4f);
        }
        filter->Kill();
        m_world->Destroy(root);
    }
}

TEST_F(CharacterFilterTests, FangsGrowWithAnOpenMouthAndSoundOncePerChange) {
    engine::SceneObject& root = m_world->CreateObject("Morvella");
    auto* filter = root.AddComponent<FilterMorvella>();
    engine::SceneObject& left = Child(root, "LeftFang");
    engine::SceneObject& right = Child(root, "RightFang");
    // The fangs differ only in the sign of x. The height of 1 set here must be gone after
    // Initialize, which puts both at the curve's start.
    left.GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});
    right.GetTransform().SetLocalScale({-0.5f, 1.0f, 1.0f});
    filter->m_leftFang = &left;
    filter->m_rightFang = &right;
    filter->m_fangAnimation = {{0.0f, 0.0f}, {0.2f, 2.0f}};
    filter->Initialize();
    EXPECT_EQ(left.GetTransform().GetLocalScale().y, 0.0f);
    filter->Activate();
    // 20 frames of 0.02 s are 0.4 s, twice the curve's 0.2 s, so the time has to stop at the last
    // key instead of running on.
    Show(*filter, true, 20);
    EXPECT_EQ(Instances(FilterMorvella::k_growSound), 1);
    EXPECT_NEAR(filter->GetTime(), 0.2f, 1e-6f);  // held at the curve's end
    EXPECT_NEAR(left.GetTransform().GetLocalScale().y, 0.5f * 2.0f, 1e-5f);
    // The expected height is the size of x times the curve's value, 0.5 * 2 = 1. The mirrored fang
    // must also grow upright, so its negative x may not reach y.
    EXPECT_NEAR(right.GetTransform().GetLocalScale().y, 0.5f * 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(right.GetTransform().GetLocalScale().x, -0.5f);
    Show(*filter, false, 20);
    EXPECT_EQ(Instances(FilterMorvella::k_retractSound), 1);
    // Still the one instance from the opening: closing the mouth adds a retract sound but no
    // second grow sound.
    EXPECT_EQ(Instances(FilterMorvella::k_growSound), 1);
    EXPECT_NEAR(left.GetTransform().GetLocalScale().y, 0.0f, 1e-5f);
    // Three frames leave the fangs part way out, so the exact zeros below come from Deactivate and
    // not from a curve that had already run back.
    Show(*filter, true, 3);
    filter->Deactivate();
    EXPECT_EQ(filter->GetTime(), 0.0f);
    EXPECT_EQ(left.GetTransform().GetLocalScale().y, 0.0f);
}

TEST_F(CharacterFilterTests, TheSongStartsOnlyWhenSingingAndFadesWithTheMicrophone) {
    engine::SceneObject& root = m_world->CreateObject("Sylphine");
    engine::SceneObject& microphone = Child(root, "Microphone");
    auto* mouth = microphone.AddComponent<FilterAttachment>();
    mouth->point = 62;
    engine::SceneObject& note = Child(root, "Note");
    auto* filter = root.AddComponent<FilterSylphine>();
    filter->m_microphone = &microphone;
    filter->m_notes = {engine::Ref<engine::SceneObject>(&note)};
    filter->m_microphoneOffset = {6.0f, 0.0f, 0.0f};
    // Called by hand because the notes are assigned after AddComponent; the zero scale below shows
    // that it has seen them.
    filter->OnCreate();
    EXPECT_EQ(note.GetTransform().GetLocalScale(), glm::vec3(0.0f));
    filter->Initialize();
    filter->Activate();
    Show(*filter, false, 30);
    EXPECT_EQ(Instances(FilterSylphine::k_song), 0);
    // Away from the mouth by the whole offset.
    EXPECT_NEAR(microphone.GetTransform().GetPosition().x, m_mesh.Vertices()[62].x + 6.0f, 0.1f);
    Show(*filter, true, 30);
    EXPECT_EQ(Instances(FilterSylphine::k_song), 1);
    // The id is kept so that the volume of this same instance can be read again once the mouth has
    // closed.
    const int song = filter->GetAmbientInstance();
    EXPECT_NEAR(GlobalDirector::Service<AudioService>()->GetSoundVolume(song), 1.0f, 0.05f);
    EXPECT_NEAR(microphone.GetTransform().GetPosition().x, m_mesh.Vertices()[62].x, 0.1f);
    Show(*filter, false, 30);
    EXPECT_NEAR(GlobalDirector::Service<AudioService>()->GetSoundVolume(song), 0.0f, 0.05f);
    filter->Deactivate();
    // Closing the mouth is checked as a fade of the volume; the end of the song is checked after
    // Deactivate.
    EXPECT_EQ(Instances(FilterSylphine::k_song), 0);
}

TEST_F(CharacterFilterTests, TheHowlIsNotRestartedWhileItPlaysAndTheMoonCircles) {
    engine::SceneObject& root = m_world->CreateObject("Ravinia");
    auto* filter = root.AddComponent<FilterRavinia>();
    engine::SceneObject& moon = Child(root, "Moon");
    auto* eye = Child(root, "Eye").AddComponent<engine::SpriteRenderer>();
    filter->m_moon = &moon;
    filter->m_leftEye = eye;
    // With these keys the alpha at 0.2 s is expected to be 0.2, so it reads as the seconds the
    // mouth has been open.
    filter->m_eyeAlphaAnimation = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    filter->m_howlSfxId = "Howl";
    filter->Initialize();
    filter->Activate();
    Show(*filter, true, 10);
    // Counts the listed ids, playing or not, so ten open frames must have led to a single start.
    EXPECT_EQ(GlobalDirector::Service<AudioService>()->GetAudioInstanceIds("Howl").size(), 1u);
    EXPECT_NEAR(eye->GetColor().a, 0.2f, 0.03f);  // 10 frames of 0.02 s
    // Checks the distance from the parent's origin in the plane, which holds at whatever angle the
    // moon has reached.
    EXPECT_NEAR(glm::length(glm::vec2(moon.GetTransform().GetLocalPosition())), FilterRavinia::k_moonRadius, 1e-4f);
}

TEST_F(CharacterFilterTests, EarsTwitchMirroredAndTheHornStretches) {
    engine::SceneObject& root = m_world->CreateObject("Unicorn");
    auto* filter = root.AddComponent<FilterUnicorn>();
    engine::SceneObject& left = Child(root, "EarLeft");
    engine::SceneObject& right = Child(root, "EarRight");
    engine::SceneObject& horn = Child(root, "Horn");
    auto* overlay = Child(horn, "Shine").AddComponent<engine::SpriteRenderer>();
    filter->m_earLeft = &left;
    filter->m_earRight = &right;
    filter->m_horn = &horn;
    filter->m_hornOverlay = overlay;
    filter->m_baseHornScale = {1.0f, 2.0f, 1.0f};
    filter->Initialize();
    EXPECT_EQ(horn.GetTransform().GetLocalScale().y, 2.0f);
    filter->Activate();
    Show(*filter, false, 50);  // one duration out: the tween at its top
    const float leftZ = left.GetTransform().GetEulerAngles().z;
    const float rightZ = right.GetTransform().GetEulerAngles().z;
    // An angle may come back as 350 instead of -10; the remainder by 360 brings both to -10, so
    // the mirrored ears can be compared by sign.
    EXPECT_NEAR(std::remainder(leftZ, 360.0f), 10.0f, 0.5f);
    EXPECT_NEAR(std::remainder(rightZ, 360.0f), -10.0f, 0.5f);
    // Measured from the base height of 2 set above, so the stretch at the top of the tween is 0.1.
    EXPECT_NEAR(horn.GetTransform().GetLocalScale().y, 2.1f, 0.01f);
    EXPECT_NEAR(overlay->GetColor().a, 1.0f, 0.02f);
}

} // namespace
} // namespace game
