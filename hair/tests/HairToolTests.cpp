// The hair tools driven by a scripted finger over a head: input stepping, hits, tool switching,
// usage analytics, and the cutting, shaving and growing tools' effect on the strands.

#include "hair/HairInstall.h"
#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/head/HairService.h"
#include "hair/testscene/HairToolTestDirector.h"
#include "hair/tools/AccessoryTool.h"
#include "hair/tools/BrushTools.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/CuttingTools.h"
#include "hair/tools/DesignTool.h"
#include "hair/tools/ShowerTool.h"
#include "hair/tools/WashTools.h"
#include "hair/tools/ToolService.h"

#include "character/CharacterInstall.h"
#include "character/attachments/CharacterAttachments.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/TimeScaleService.h"
#include "progress/activity/ActivityPublisherHooks.h"

#include "framework/media/AudioService.h"
#include "framework/media/AudioUtils.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game {
namespace {

// Four front roots of length 8 across the head, hanging straight down from y = 5, and a
// ponytail root on top.
constexpr const char* k_scene = R"({"objects": [
  {"name": "Camera", "position": [0, 2], "components": [{"type": "Camera", "m_orthographicSize": 6}]},
  {"name": "Director", "components": [{"type": "HairToolTestDirector"}]},
  {"name": "Head", "position": [0, 5], "components": [{"type": "HairHead"}],
   "children": [
    {"name": "F0", "position": [-1.5, 0, 0.3], "components": [{"type": "HairRoot", "HairIndex": 0, "m_length": 8, "CreationAngle": 0}]},
    {"name": "F1", "position": [-0.5, 0, 0.1], "components": [{"type": "HairRoot", "HairIndex": 1, "m_length": 8, "CreationAngle": 0}]},
    {"name": "F2", "position": [0.5, 0, 0.2], "components": [{"type": "HairRoot", "HairIndex": 2, "m_length": 8, "CreationAngle": 0}]},
    {"name": "F3", "position": [1.5, 0, 0.0], "components": [{"type": "HairRoot", "HairIndex": 3, "m_length": 8, "CreationAngle": 0}]},
    {"name": "P4", "position": [0, 1.5, 0.5], "components": [{"type": "HairRoot", "HairIndex": 4, "StrandType": "PONYTAIL",
        "CreateStrandOnStart": false}]}]}
]})";

// Records every call it gets, with its name in front.
class ProbeTool final : public HairTool {
public:
    // Keeps a reference to io_log, so that vector has to outlive the probe. in_track decides
    // whether the service counts its strokes as tool usage.
    ProbeTool(Tool in_type, std::vector<std::string>& io_log, bool in_track = true)
        : m_type(in_type), m_log(io_log), m_track(in_track) {}
    Tool HairToolType() const override { return m_type; }
    bool ShouldTrackDefaultUsageForMetrics() const override { return m_track; }
    // The note is written before the base class runs, so anything the base call sets off is logged
    // after it. The other three noted calls keep the same order.
    void Activate() override { Note("Activate"); HairTool::Activate(); }
    void Deactivate() override { Note("Deactivate"); HairTool::Deactivate(); }
    void BeginInput() override { Note("Begin"); HairTool::BeginInput(); }
    void EndInput() override { Note("End"); HairTool::EndInput(); }
    void UpdateInput(glm::vec2, std::span<const HairToolHit> in_hits) override {
        // Copied because the span only views the caller's storage. The copy replaces the previous
        // one, so a test sees the hits of the last update and not a sum over the stroke.
        m_hits.assign(in_hits.begin(), in_hits.end());
        ++m_updates;
    }
    // Counted and not logged: it can come once a frame, which would swamp the order of calls the
    // tests compare.
    void InactiveUpdate() override { ++m_inactive; }

    std::vector<HairToolHit> m_hits;
    int m_updates = 0;
    int m_inactive = 0;

private:
    // Builds entries such as "SHAMPOO:Begin", so that several probes can share one log and still
    // be told apart.
    void Note(const char* in_what) { m_log.push_back(std::string(engine::EnumToName(m_type)) + ":" + in_what); }
    Tool m_type;
    std::vector<std::string>& m_log;
    bool m_track;
};

// The packaged pattern atlas, so that strands paint and composite as in the game.
void CopyPatternAtlas(engine::testing::TestWorld& io_world) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    // Without the variable nothing is copied, and the tests go on with no atlas in the world's
    // data.
    if (data == nullptr) return;
    for (const char* file : {"CustomisableTexture/HairPatterns.atlas.txt", "CustomisableTexture/HairPatterns.png"}) {
        std::ifstream in(std::string(data) + "/" + file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration. The stream is binary so that the PNG's bytes arrive unchanged.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        io_world.WriteData(file, bytes);
    }
}

// Loads the Tools scene with the real tools in a ToolService. Tests press, drag and lift through
// the service in screen positions, step the world so that the current tool gets its hits, then
// look at the strands. Analytics land in m_events and probe calls in m_calls, both in the order
// they happen.
class HairToolTest : public ::testing::Test {
protected:
    HairToolTest() {
        // The atlas and the data files below are written before anything is installed or loaded,
        // so that whatever looks them up by path finds them.
        CopyPatternAtlas(m_world);
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Prefabs/Hair/HairRoot.json", R"({"name": "HairRoot", "components": [{"type": "HairRoot"}]})");
        m_world.WriteData("Scenes/Tools.json", k_scene);
        m_world.WriteData("Prefabs/Particles/Sparkle.json", R"({"name": "Sparkle", "components": [{"type": "ParticleSystem",
            "m_playOnAwake": false, "m_rateOverTime": 0, "m_maxParticles": 100, "m_startLifetime": {"m_min": 0.5, "m_max": 0.5}}]})");
        m_world.WriteData("Prefabs/Accessories/Accessory.json",
                          R"({"name": "Accessory", "components": [{"type": "SpriteRenderer"}, {"type": "Accessory"}]})");
        m_world.WriteData("Prefabs/AccessoryGlow.json", R"({"name": "AccessoryGlow", "active": false, "components": [{"type": "SpriteRenderer"}]})");
        m_world.WriteData("Prefabs/Particles/Drip.json", R"({"name": "Drip", "components": [{"type": "ParticleSystem", "m_rateOverTime": 2}]})");
        m_world.WriteData("Prefabs/Particles/Drip_Bounce.json", R"({"name": "Drip_Bounce", "components": [{"type": "ParticleSystem"}]})");
        m_world.WriteData("Prefabs/Particles/ShampooContainer.json", R"({"name": "ShampooContainer", "children": [
            {"name": "Foam", "components": [{"type": "ParticleSystem", "m_playOnAwake": false, "m_rateOverTime": 0,
              "m_startLifetime": {"m_min": 30, "m_max": 30}}]},
            {"name": "Bubbles", "components": [{"type": "ParticleSystem", "m_playOnAwake": false, "m_rateOverTime": 0,
              "m_startLifetime": {"m_min": 30, "m_max": 30}}]}]})");
        // A looping use sound for the grow tool, a two-second one-shot for the flat scissors.
        const std::vector<uint8_t> wav = engine::EncodeWav16(std::vector<float>(96000, 0.2f), 1, 48000);
        // The string is built from an iterator pair because WAV data holds zero bytes, which would
        // cut short a string made from a plain char pointer.
        m_world.WriteData("Clips/Long.wav", std::string(wav.begin(), wav.end()));
        m_world.WriteData("AudioSourcePrefab.json",
                          R"({"name": "AudioSourcePrefab", "active": false, "components": [{"type": "AudioSource"}]})");
        // Both sounds use the same clip, 96000 samples at 48000 a second. Only the grow entry
        // loops, so it goes on until it is stopped, while the scissors' sound ends by itself.
        m_world.WriteData("Audio/Banks/AudioBank_Tools.json", R"([
          {"Id": "SFX_Tool_Use_GROW", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Looping": true, "Channel": "SFX"},
          {"Id": "SFX_Tool_Use_SCISSORS_FLAT", "MaxNumberInstances": 3, "ResourcePaths": ["Clips/Long"], "Channel": "SFX"}])");
        // The types have to be registered before the scene and the prefabs name them.
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallCharacter(m_world.GetWorld());
        InstallHair(m_world.GetWorld());
            ActivityPublisherHooks& hooks = m_world->GetContext().Get<ActivityPublisherHooks>();
        // Each event becomes one string, name|key|value, so that a test can compare a whole
        // sequence, order included, with a single EXPECT_EQ.
        hooks.m_logEventPair = [this](std::string_view in_name, std::string_view in_key, std::string_view in_value) {
            m_events.push_back(std::string(in_name) + "|" + std::string(in_key) + "|" + std::string(in_value));
        };
        hooks.m_startTimedEvent = [this](std::string_view in_name) { m_events.push_back("start|" + std::string(in_name)); };
        hooks.m_endTimedEvent = [this](std::string_view in_name) { m_events.push_back("end|" + std::string(in_name)); };
        GlobalDirector::GetInstance();
        // Runs after GetInstance, since the audio service is reached through the global director,
        // and after the bank's text has been written.
        GlobalDirector::Service<AudioService>()->LoadAudioBank(AudioUtils::BuildAudioBankPath("Tools"));
        m_world.Step();
        EXPECT_TRUE(m_world->LoadSceneNow("Tools"));
        // The service is taken only from a director that reports ready, which may be some frames
        // after the load. Ten frames bound the wait, so a director that never gets ready fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 10 && m_tools == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_tools = director->GetService<ToolService>();
        }
        EXPECT_NE(m_tools, nullptr);
        m_head = m_world->FindObject("Head")->GetComponent<HairHead>();
        // Two seconds. Tests rely on the strands being straight and still: a finger at y = 1 is
        // then 4 along a strand whose root is at y = 5.
        m_world.Step(100);  // the strands settle, hanging down
    }

    // Indexes the head's root list: 0 to 3 are the front roots from left to right, 4 is the
    // ponytail root. The index is not checked.
    HairRoot* Root(int in_index) { return m_head->GetRoots()[static_cast<std::size_t>(in_index)].Get(); }
    // The pointer calls take screen positions while the tests think in world units. The main
    // camera converts them, so this works only with the scene loaded.
    glm::vec2 Screen(glm::vec2 in_world) {
        const glm::vec3 p = engine::Camera::GetMain()->WorldToScreenPoint(glm::vec3(in_world, 0.0f));
        return {p.x, p.y};
    }
    // Presses at in_from, drags to each point, a frame each, and lifts at the last.
    void Stroke(std::vector<glm::vec2> in_points) {
        // The press and the first drag fall in the same frame. A stroke of n points therefore
        // takes n frames: one for each point after the first and one for the lift. The list must
        // not be empty.
        m_tools->OnPointerDown(Screen(in_points.front()));
        for (std::size_t i = 1; i < in_points.size(); ++i) {
            m_tools->OnPointerDragged(Screen(in_points[i]));
            m_world.Step();
        }
        m_tools->OnPointerUp(Screen(in_points.back()));
        // A frame after the lift lets the end of the stroke take effect before the test looks.
        m_world.Step();
    }
    // The bank allows up to three instances of a sound, so one that still plays is enough.
    bool IsPlaying(std::string_view in_sound) {
        AudioService* audio = GlobalDirector::Service<AudioService>();
        for (int id : audio->GetAudioInstanceIds(in_sound)) {
            if (audio->IsSoundPlaying(id)) return true;
        }
        return false;
    }
    ProbeTool& AddProbe(HairTool::Tool in_type, bool in_track = true) {
        auto probe = std::make_unique<ProbeTool>(in_type, m_calls, in_track);
        // Taken before the move. The service then owns the probe, but the object itself stays
        // where it is, so the reference holds for as long as the service keeps the tool.
        ProbeTool& out = *probe;
        m_tools->AddTool(std::move(probe));
        return out;
    }

    engine::ScopedLogCapture m_log;
    std::vector<std::string> m_calls;   // before the world: the tools still note calls as it closes
    // Also declared before the world: members are destroyed in reverse order, and the hooks, which
    // append here, live in the world's context.
    std::vector<std::string> m_events;
    engine::testing::TestWorld m_world{0.02};
    // Borrowed from the scene's director and gone with the scene. Tests that load the scene again
    // set it to null so that it does not stay behind pointing at the old service.
    ToolService* m_tools = nullptr;
    HairHead* m_head = nullptr;
};

// The count is the distance divided by 0.5, rounded up and held between 1 and 5. 1.6 gives 3.2 and
// so 4, while 3.7 gives 7.4, rounds to 8 and is held at 5. The sign does not matter.
TEST(ToolServiceSteps, OneStepPerHalfUnitAtMostFive) {
    struct Case { float m_distance; int m_steps; };
    const Case k_cases[] = {{0.0f, 1}, {0.1f, 1}, {0.5f, 1}, {0.51f, 2}, {1.6f, 4}, {3.7f, 5}, {-3.7f, 5}};
    for (const Case& c : k_cases) EXPECT_EQ(ToolService::CountInputSteps(c.m_distance), c.m_steps) << c.m_distance;
}

TEST(HairToolInputRange, TracksExtremesTravelAndChange) {
    HairTool::InputRange range;
    EXPECT_FALSE(range.HasValue());
    // An empty range has not changed, even against a threshold of zero.
    EXPECT_FALSE(range.HasChanged(0.0f));
    range.AddInput(2.0f);
    range.AddInput(1.0f);
    EXPECT_EQ(range.m_min, 1.0f);
    EXPECT_EQ(range.m_max, 2.0f);
    // The travel is only 1.0, far below the threshold. The first contact counts as a change
    // however little the finger has moved.
    EXPECT_TRUE(range.HasChanged(100.0f));  // the first frame of a touch on the root
    // Validate marks the input so far as consumed. Next then clears the frame's extremes but keeps
    // the last input, 1.0, for the next frame to join on to.
    range.Validate();
    range.Next();
    EXPECT_FALSE(range.HasValue());
    EXPECT_EQ(range.m_last, 1.0f);
    range.AddInput(1.2f);
    // The travel adds up both ways: 1.0 to 1.2 is 0.2 and back to 1.1 is 0.1 more, 0.3 in all,
    // although the finger ends only 0.1 from where it began.
    range.AddInput(1.1f);
    EXPECT_NEAR(range.m_travel, 0.3f, 1e-6f);  // from the last input of the frame before
    EXPECT_FALSE(range.HasChanged(0.5f));
    // A hair below 0.3, so that float rounding in the sum cannot decide the result.
    EXPECT_TRUE(range.HasChanged(0.3f - 1e-6f));
    EXPECT_EQ(range.ContinuousMin(), 1.0f);  // joined to where it was consumed
    // The new inputs span 1.1 to 1.2. The minimum is pulled down to the consumed 1.0, so no gap is
    // left between two frames, while the maximum is already beyond it.
    EXPECT_EQ(range.ContinuousMax(), 1.2f);
    // NONE and COUNT are enumerators but not tools, so both have to fall through to no category.
    EXPECT_TRUE(HairTool::GetCategoryForTool(HairTool::Tool::NONE) == HairTool::ToolCategory::NONE);
    EXPECT_TRUE(HairTool::GetCategoryForTool(HairTool::Tool::COUNT) == HairTool::ToolCategory::NONE);
    EXPECT_TRUE(HairTool::GetCategoryForTool(HairTool::Tool::WAVY) == HairTool::ToolCategory::STYLE);
    EXPECT_EQ(HairTool::GetLockNameForTool(HairTool::Tool::SCISSORS_ANGLED), "TOOL_SCISSORS_ANGLED");
}

TEST_F(HairToolTest, StepsEndAtTheFingerAndEachRootHitsOnceInRootOrder) {
    ProbeTool& probe = AddProbe(HairTool::Tool::SHAMPOO);
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    // 3.7 units across all four strands at y = 1 (4 below the roots) in one frame.
    m_tools->OnPointerDown(Screen({-1.85f, 1.0f}));
    m_tools->OnPointerDragged(Screen({1.85f, 1.0f}));
    m_world.Step();
    // A view into the service's own steps, used up before the next frame replaces them.
    const std::span<const glm::vec2> steps = m_tools->GetInputSteps();
    ASSERT_EQ(steps.size(), 5u);
    // 3.7 units in 5 steps is 0.74 each. The first step is at -1.11 and the fifth at the finger,
    // 1.85; the starting point is not a step itself.
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i].x, -1.85f + 0.74f * static_cast<float>(i + 1), 1e-3f);
    ASSERT_EQ(probe.m_hits.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // One hit for each root, sorted by root index, although the five steps and four strands
        // could give more meetings than that.
        EXPECT_EQ(probe.m_hits[static_cast<std::size_t>(i)].m_root, Root(i));
        EXPECT_NEAR(probe.m_hits[static_cast<std::size_t>(i)].m_data.m_length, 4.0f, 0.3f);
    }
    // A small move: one step, at the finger.
    m_tools->OnPointerDragged(Screen({1.95f, 1.0f}));
    m_world.Step();
    ASSERT_EQ(m_tools->GetInputSteps().size(), 1u);
    // 0.1 units is below half a unit, so the single step has to be the finger's own position.
    EXPECT_NEAR(m_tools->GetInputSteps()[0].x, 1.95f, 1e-3f);
    m_tools->OnPointerUp(Screen({1.95f, 1.0f}));
}

TEST_F(HairToolTest, SwitchingEndsTheStrokeBeforeDeactivating) {
    ProbeTool& shampoo = AddProbe(HairTool::Tool::SHAMPOO);
    AddProbe(HairTool::Tool::BACKGROUND);
    // The handler writes to the probes' log, which puts the UI notifications and the tool calls
    // into one order.
    m_tools->AddToolUIActiveChangedHandler([this](HairTool::Tool in_tool, bool in_active, UISelectionType) {
        m_calls.push_back(std::string("ui:") + std::string(engine::EnumToName(in_tool)) + (in_active ? "+" : "-"));
    });
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({0.0f, 1.0f}));
    // The finger is still down. The service has to end the old tool's stroke itself, since the
    // lift will go to the new tool.
    m_tools->SetTool(HairTool::Tool::BACKGROUND, UISelectionType::MANUAL);
    m_tools->SetTool(HairTool::Tool::BACKGROUND, UISelectionType::MANUAL);  // again: nothing more
    m_world.Step();
    // The button goes dark before the old tool is deactivated and lights up after the new one is
    // activated. The End between them keeps a tool from being deactivated in the middle of a
    // stroke.
    const std::vector<std::string> expected = {"SHAMPOO:Activate", "ui:SHAMPOO+", "SHAMPOO:Begin", "SHAMPOO:End", "ui:SHAMPOO-",
                                               "SHAMPOO:Deactivate", "BACKGROUND:Activate", "ui:BACKGROUND+"};
    // Compared before the lift below, so what the lift sends to the new tool does not enter the
    // list.
    EXPECT_EQ(m_calls, expected);
    EXPECT_GT(shampoo.m_inactive, 0);  // the old tool keeps its inactive update
    m_tools->OnPointerUp(Screen({0.0f, 1.0f}));  // the new tool had no Begin; its End is harmless
    m_tools->SetTool(HairTool::Tool::NONE, UISelectionType::AUTO);
    // Choosing NONE leaves no current tool, so callers of GetCurrentTool have to expect null.
    EXPECT_EQ(m_tools->GetCurrentTool(), nullptr);
    m_tools->SetToolLocked(true);
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::AUTO);
    // A locked service ignores SetTool, and the current tool stays as it was, here none.
    EXPECT_EQ(m_tools->GetCurrentTool(), nullptr);
}

TEST_F(HairToolTest, OneUsageSpanPerActivation) {
    AddProbe(HairTool::Tool::SHAMPOO);
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    Stroke({{0.0f, 1.0f}, {0.2f, 1.0f}});
    // A second stroke in the same activation opens no new span.
    Stroke({{0.0f, 1.0f}, {0.2f, 1.0f}});
    m_tools->SetTool(HairTool::Tool::PONYTAIL, UISelectionType::MANUAL);  // tracks nothing
    Stroke({{0.0f, 6.5f}, {0.1f, 6.5f}});
    m_tools->SetTool(HairTool::Tool::SCISSORS_FLAT, UISelectionType::MANUAL);  // never touched
    // Selecting shampoo again without touching anything starts no second span: a span opens with
    // the first stroke, not with the selection.
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    // Exactly these four. The end pair is logged when shampoo is left, and neither the untracked
    // ponytail tool nor the unused scissors adds an entry.
    const std::vector<std::string> expected = {"start|SHAMPOO_tool_duration", "Salon_Tool_Start|free|SHAMPOO",
                                               "end|SHAMPOO_tool_duration", "Salon_Tool_Completed|free|SHAMPOO"};
    EXPECT_EQ(m_events, expected);
}

TEST_F(HairToolTest, ScissorsCutWhereTheFingerCrosses) {
    m_tools->SetTool(HairTool::Tool::SCISSORS_FLAT, UISelectionType::MANUAL);
    // 5.5 below the roots: every strand of 8 is cut to about 5.5; then a cut below the minimum.
    Stroke({{-2.0f, -0.5f}, {-0.5f, -0.5f}, {1.0f, -0.5f}, {2.0f, -0.5f}});
    for (int i = 0; i < 4; ++i) {
        // A strand cut away altogether would be null, and the next line dereferences it.
        ASSERT_NE(Root(i)->GetStrand(), nullptr);
        EXPECT_NEAR(Root(i)->GetStrand()->GetLength(), 5.5f, 0.3f) << i;
    }
    // The stroke took four frames, 0.08 s, of a clip two seconds long.
    EXPECT_TRUE(IsPlaying("SFX_Tool_Use_SCISSORS_FLAT"));  // a one-shot plays on after the stroke
    m_world.Step(50);
    Stroke({{-2.0f, 4.5f}, {-1.0f, 4.5f}});  // 0.5 below F0's root: held at its minimum of 2
    // Compared exactly, because a length held at the minimum is that very value and not a measured
    // one.
    EXPECT_FLOAT_EQ(Root(0)->GetStrand()->GetLength(), Root(0)->m_minCutLength);
}

TEST_F(HairToolTest, ClipperAndRazorNearTheRoot) {
    m_tools->SetTool(HairTool::Tool::SHAVER_BUZZ, UISelectionType::MANUAL);
    // 0.2 below F0's root, close enough for the clipper to take the whole strand instead of
    // shortening it.
    Stroke({{-1.5f, 4.8f}, {-1.45f, 4.8f}});
    // Shaving removes the strand object. The root stays and carries the state, so code that reads
    // a root's strand must expect null.
    EXPECT_EQ(Root(0)->GetStrand(), nullptr);
    EXPECT_EQ(Root(0)->GetState(), HairRoot::RootState::STUBBLE);
    Stroke({{-1.5f, 5.0f}, {-1.45f, 5.0f}});  // the clipper leaves stubble alone
    EXPECT_EQ(Root(0)->GetState(), HairRoot::RootState::STUBBLE);
    m_tools->SetTool(HairTool::Tool::SHAVER_BALD, UISelectionType::MANUAL);
    // The same touch that did nothing with the clipper takes the stubble off with the razor.
    Stroke({{-1.5f, 5.0f}, {-1.45f, 5.0f}});
    EXPECT_EQ(Root(0)->GetState(), HairRoot::RootState::BALD);
    // y = 2 is 3 below F1's root, so the razor shortens the strand to 3 instead of shaving it.
    Stroke({{-0.5f, 2.0f}, {-0.45f, 2.0f}});  // further out: a cut
    ASSERT_NE(Root(1)->GetStrand(), nullptr);
    EXPECT_NEAR(Root(1)->GetStrand()->GetLength(), 3.0f, 0.3f);
}

TEST_F(HairToolTest, GrowStartsNewStrandsAtTheMinimumAndStopsAtTheMaximum) {
    // Leaves F0 without a strand, so the tool has to start a new one.
    Root(0)->Shave(false);
    m_tools->SetTool(HairTool::Tool::GROW, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-1.5f, 5.0f}));
    m_tools->OnPointerDragged(Screen({-1.45f, 5.0f}));
    m_world.Step();
    ASSERT_NE(Root(0)->GetStrand(), nullptr);
    // A new strand shorter than the minimum cut length is raised to it, so the scissors' lower
    // limit holds for regrown hair too.
    EXPECT_FLOAT_EQ(Root(0)->GetStrand()->GetLength(), Root(0)->m_minCutLength);  // 1.0 grown: held at 2.0
    EXPECT_EQ(Root(0)->GetState(), HairRoot::RootState::NORMAL);
    EXPECT_TRUE(IsPlaying("SFX_Tool_Use_GROW"));
    m_world.Step(10);  // 0.2 s at 10 a second over the root area
    // The finger rests and the strand still grows: 2.0 plus 0.2 s at 10 a second is 4.0. Growth
    // follows time, not movement.
    EXPECT_NEAR(Root(0)->GetStrand()->GetLength(), 4.0f, 0.05f);
    // Two more seconds would add 20 units, so the strand has to stop at its limit and not merely
    // come near it.
    m_world.Step(100);
    EXPECT_FLOAT_EQ(Root(0)->GetStrand()->GetLength(), Root(0)->m_maxLength);
    EXPECT_TRUE(Root(0)->IsGlowing() == false);  // at its maximum it no longer glows
    // The root goes while the stroke holds it: nothing dangles.
    m_world->Destroy(Root(0)->GetObject());
    // Two frames with the finger still down, so the tool updates with its root already destroyed.
    m_world.Step(2);
    m_tools->OnPointerUp(Screen({-1.45f, 5.0f}));
    m_world.Step();
    // The looping sound does not end by itself, so the lift has to stop it even though the root
    // that was growing is gone.
    EXPECT_FALSE(IsPlaying("SFX_Tool_Use_GROW"));
}

TEST_F(HairToolTest, BrushHoldsAtTheFingerAndLeavesTheStrandAsItWas) {
    HairStrand& strand = *Root(1)->GetStrand();
    // Count and length are kept from before the touch, to show that letting go restores both.
    const int segments = strand.GetSegmentCount();
    const float length = strand.GetLength();
    m_tools->SetTool(HairTool::Tool::BRUSH, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 1.0f}));  // 4 below the root
    m_tools->OnPointerDragged(Screen({-0.48f, 1.0f}));
    m_world.Step();
    // The brush adds a point exactly where the finger holds the strand, so that the hold does not
    // have to jump to the nearest existing point.
    ASSERT_EQ(strand.GetSegmentCount(), segments + 1);  // split at the finger
    // Asking just short of 4 gives the segment before the split, so the one after it is the new
    // point at 4.
    const int split = strand.GetSegmentAtLength(3.99f, 0);
    EXPECT_NEAR(strand.GetSegment(split + 1).StrandLength, 4.0f, 0.1f);
    for (float y : {0.5f, 0.0f, -0.5f, -1.0f}) {  // slides along to 6
        // y from 0.5 down to -1.0 is 4.5 to 6 below the root, so the hold slides 2 units along the
        // strand.
        m_tools->OnPointerDragged(Screen({-0.3f, y}));
        m_world.Step();
    }
    // Still just one extra: the split travels with the finger and no new one is made at each place
    // it passes.
    EXPECT_EQ(strand.GetSegmentCount(), segments + 1);
    EXPECT_NEAR(strand.GetSegment(strand.GetSegmentAtLength(5.99f, 0) + 1).StrandLength, 6.0f, 0.15f);
    // While the brush holds the strand, the stretch above the finger is locked from the root down.
    EXPECT_EQ(strand.GetSegment(0).State, HairSegment::HairState::LockedFromRoot);
    m_tools->OnPointerDragged(Screen({-0.3f, -4.0f}));  // past the end: let go
    m_world.Step();
    // y = -4 is 9 below the root of a strand 8 long, so there is nothing left to hold. The split
    // is healed and the old number of segments comes back.
    EXPECT_EQ(strand.GetSegmentCount(), segments);
    EXPECT_FLOAT_EQ(strand.GetLength(), length);
    m_tools->OnPointerUp(Screen({-0.3f, -4.0f}));
    m_world.Step();
    // A strand shaved while held is dropped, not healed into a dangling strand.
    m_tools->OnPointerDown(Screen({-0.5f, 1.0f}));
    m_world.Step();
    // This destroys the strand while the brush holds it. The reference taken at the top is dead
    // from here on and must not be used again.
    Root(1)->Shave(true);
    m_tools->OnPointerDragged(Screen({-0.5f, 0.0f}));
    m_world.Step();
    m_tools->OnPointerUp(Screen({-0.5f, 0.0f}));
    m_world.Step();
    // A heal on release would have to write to the destroyed strand. The root must simply stay
    // without one.
    EXPECT_EQ(Root(1)->GetStrand(), nullptr);
}

TEST_F(HairToolTest, MousseDragsTheTouchedStretchAndLocksItOnRelease) {
    HairStrand& strand = *Root(1)->GetStrand();
    // Copied by value, since the stroke moves the strand.
    const glm::vec2 tipBefore = strand.GetSegment(strand.GetSegmentCount() - 1).Pos;
    m_tools->SetTool(HairTool::Tool::MOUSSE, UISelectionType::MANUAL);
    // Five moves of 0.2, a whole unit to the right at a height 4 below the root.
    Stroke({{-0.5f, 1.0f}, {-0.3f, 1.0f}, {-0.1f, 1.0f}, {0.1f, 1.0f}, {0.3f, 1.0f}, {0.5f, 1.0f}});
    for (int i = 0; i < strand.GetSegmentCount(); ++i) {
        // The lock runs the length of the strand, the part below the finger included, not just the
        // stretch that was touched.
        EXPECT_EQ(strand.GetSegment(i).State, HairSegment::HairState::LockedFromRoot) << i;
    }
    const int touched = strand.GetSegmentAtLength(4.0f, 0);
    EXPECT_GT(strand.GetSegment(touched).Pos.x, 0.0f);  // moved most of the metre with the finger
    // The hair below the touched place comes along: the tip has moved at least 0.2 although the
    // finger was 4 above it.
    EXPECT_GT(strand.GetSegment(strand.GetSegmentCount() - 1).Pos.x, tipBefore.x + 0.2f);
    m_world.Step(50);  // and keeps that shape
    // A free strand would swing back towards x = -0.5 within this second. Some sag is allowed, a
    // return is not.
    EXPECT_GT(strand.GetSegment(touched).Pos.x, -0.2f);
}

// Adds up the wetness of the points, each at most 1 when soaked, so a soaked strand of 9 points
// gives 9.
float StrandWetness(const HairStrand& in_strand) {
    float wet = 0.0f;
    for (int k = 0; k < in_strand.GetSegmentCount(); ++k) wet += in_strand.GetSegment(k).Wet;
    return wet;
}

TEST_F(HairToolTest, ShowerSoaksWholeStrandsWashesThemAndTheyDryAfterwards) {
    auto* shower = static_cast<ShowerTool*>(m_tools->GetTool(HairTool::Tool::SHOWER));
    ASSERT_NE(shower, nullptr);
    HairStrand& strand = *Root(1)->GetStrand();  // hangs from y = 5 to y = -3
    // Sampled before the dye goes on, as the measure for the washed strand at the end.
    const glm::vec4 natural = strand.GetAverageColorAtLength(4.0f);
    ColorTool::Colours dye;
    dye.fill(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    strand.Color(0.0f, strand.GetLength(), dye, false);
    // Makes sure that the dye took. Otherwise the later check for the natural colour would pass
    // without any washing.
    ASSERT_GT(glm::length(strand.GetAverageColorAtLength(4.0f) - natural), 0.2f);
    m_tools->SetTool(HairTool::Tool::SHOWER, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 6.0f}));
    // 10 frames are 0.2 s, and at 4 a second the column is 0.8 high.
    m_world.Step(10);
    // The column starts 0.5 above the finger and grows down 4 a second.
    EXPECT_NEAR(shower->GetArea().m_height, 0.8f, 1e-3f);
    // m_y is the lower edge, so adding the height gives the top, which stays at 6.0 + 0.5 while
    // the column grows downwards.
    EXPECT_NEAR(shower->GetArea().m_y + shower->GetArea().m_height, 6.5f, 1e-3f);
    m_world.Step(50);  // reaches y = 2.5: the top is wet, the rest is not
    EXPECT_EQ(strand.GetSegment(0).Wet, 1.0f);
    EXPECT_LT(strand.GetSegment(strand.GetSegmentCount() - 1).Wet, 1.0f);
    // Washing waits for the whole strand to be soaked, so a wet top alone starts no wave.
    EXPECT_EQ(shower->GetWaveCount(), 0);
    // From 6.5 to the tip at -3 is 9.5 units, about 2.4 s. By now 160 frames or 3.2 s have passed,
    // so the wave has started but has not had the second it needs for 8 units.
    m_world.Step(100);  // past the tip and 0.25 s more: soaked, its wave runs
    // An exact comparison works here: each point is held at 1, and sums of small whole numbers
    // carry no rounding error.
    EXPECT_EQ(StrandWetness(strand), static_cast<float>(strand.GetSegmentCount()));
    EXPECT_GE(shower->GetWaveCount(), 1);
    EXPECT_GE(shower->GetDripCount(), 1);  // it drips from its tip
    HairInputData hit;
    // A strand with its wash wave running is closed to hit tests, so no other tool can change it
    // under the wave.
    EXPECT_FALSE(Root(1)->CalculateHairInputData(strand.GetSegment(3).Pos, hit, 0.5f, 0.5f));  // no tool reaches it
    m_tools->OnPointerUp(Screen({-0.5f, 6.0f}));
    // 1.4 s, enough for a wave of 8 units at 8 a second to run out.
    m_world.Step(70);  // about a second of 8 a second
    EXPECT_EQ(shower->GetWaveCount(), 0);
    for (float at : {0.5f, 4.0f, 7.5f}) EXPECT_LT(glm::length(strand.GetAverageColorAtLength(at) - natural), 0.02f) << at;  // dye washed out

    // Game time stopped: nothing dries, nothing divides by a zero step.
    m_tools->SetTool(HairTool::Tool::SCISSORS_FLAT, UISelectionType::MANUAL);
    TimeScaleService* time = GlobalDirector::Service<TimeScaleService>();
    const TimeScaleService::RequestHandle stop = time->CreateTimeStopTimeProfileRequest(0.0f, 0.0f);
    time->AddTimeProfileRequest(stop);
    // One frame lets the stop take hold before the wetness is read. Without it, that frame's
    // drying could show up as a difference.
    m_world.Step();
    const float wetBefore = StrandWetness(strand);
    m_world.Step(20);
    EXPECT_EQ(StrandWetness(strand), wetBefore);
    // The stop has to be lifted, or the drying measured below would not run.
    stop->Unrequest();
    // Passive drying: 0.05 a second from fully wet, so the drips of these 9 points stop below a
    // total of 4 (after 11.1 s) and all is dry after 20 s.
    ASSERT_EQ(strand.GetSegmentCount(), 9);
    // After 10 s each point is down to 0.5, a total of 4.5, which is still above the 4 at which
    // the drips stop.
    m_world.Step(500);
    EXPECT_GE(shower->GetDripCount(), 1);
    // 620 frames are 12.4 s, with 0.38 left on each point and 3.42 in all, so the drips are gone.
    m_world.Step(120);
    EXPECT_EQ(shower->GetDripCount(), 0);
    // 950 frames are 19 s: 0.05 is left on each point, so the strand is not dry yet.
    m_world.Step(330);
    EXPECT_GT(StrandWetness(strand), 0.0f);
    EXPECT_FALSE(strand.IsDry);
    // This brings the total to 20.2 s, just past the 20 s it takes for 1.0 to dry at 0.05 a
    // second.
    m_world.Step(60);
    EXPECT_TRUE(strand.IsDry);
    EXPECT_TRUE(shower->IsHairDry());
}

TEST_F(HairToolTest, AStrandReplacedDuringItsWashWaveLeavesNoListenerBehind) {
    Root(0)->Shave(true);  // only F1 under the water
    Root(2)->Shave(true);
    m_tools->SetTool(HairTool::Tool::SHOWER, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 6.0f}));
    // 3.2 s soak the strand and start its wave but leave it unfinished, which is the moment this
    // test needs.
    m_world.Step(160);
    m_tools->OnPointerUp(Screen({-0.5f, 6.0f}));
    auto* shower = static_cast<ShowerTool*>(m_tools->GetTool(HairTool::Tool::SHOWER));
    ASSERT_EQ(shower->GetWaveCount(), 1);
    Root(1)->CreateStrand(3.0f, Root(1)->GetRootColours(), HairPatternType::Straight);  // the old strand goes
    m_world.Step(3);
    // The wave belonged to the strand that was replaced, so it has to go too and not carry on
    // along the new one.
    EXPECT_EQ(shower->GetWaveCount(), 0);
    HairInputData hit;
    const HairStrand& fresh = *Root(1)->GetStrand();
    // A running wave closes a strand to hit tests. The new strand must not inherit that, or no
    // tool could touch it.
    EXPECT_TRUE(Root(1)->CalculateHairInputData(fresh.GetSegment(1).Pos, hit, 0.5f, 0.5f));  // hit-testable
}

TEST_F(HairToolTest, MaskSparklesOnceSoakedInUntilWaterWashesIt) {
    auto* mask = static_cast<HairMaskTool*>(m_tools->GetTool(HairTool::Tool::MASK));
    ASSERT_NE(mask, nullptr);
    m_tools->SetTool(HairTool::Tool::MASK, UISelectionType::MANUAL);
    Stroke({{-0.5f, 1.0f}, {-0.45f, 1.0f}});
    ASSERT_GE(mask->GetMaskedSegmentCount(), 1);
    engine::SceneObject* sparkleObject = m_world->FindObject("Sparkle");  // shown with the first masked segment
    ASSERT_NE(sparkleObject, nullptr);
    // Searched in the children because the particle system may sit below the object that was
    // found. The prefab does not play or emit by itself, so its particles come from the mask tool.
    engine::ParticleSystem* sparkle = sparkleObject->GetComponentInChildren<engine::ParticleSystem>(true);
    m_world.Step(60);  // 1.2 s: still soaking in
    EXPECT_EQ(sparkle->GetParticleCount(), 0);
    // 0.6 s more brings the wait to 1.8 s, past the soaking time, and sparkles are out.
    m_world.Step(30);
    EXPECT_GT(sparkle->GetParticleCount(), 0);
    // Water on the masked segments washes them out.
    for (int i = 0; i < 4; ++i) {
        HairStrand& strand = *Root(i)->GetStrand();
        // The wetness is raised directly instead of running the shower: the mask tool reacts to
        // the rise itself, whichever tool caused it.
        for (int k = 0; k < strand.GetSegmentCount(); ++k) strand.GetSegment(k).Wet += 0.5f;
    }
    m_world.Step();
    // One frame is enough, and the mask tool need not be in a stroke to notice the water.
    EXPECT_EQ(mask->GetMaskedSegmentCount(), 0);
    // The pause between bursts: up to 0.8 s below ten masked segments, 0.25 s from ten.
    for (int i = 0; i < 20; ++i) {
        // Asked 20 times because the pause may differ from call to call, so one answer would say
        // little about its limits.
        EXPECT_LE(mask->NextTimeBetweenSparkles(9), 0.8f);
        EXPECT_GE(mask->NextTimeBetweenSparkles(9), 0.5f);  // never below the sparkle's lifetime
        // From ten segments on the pause of 0.25 is shorter than the sparkle's lifetime of 0.5 and
        // is raised to it.
        EXPECT_FLOAT_EQ(mask->NextTimeBetweenSparkles(10), 0.5f);
    }
}

TEST_F(HairToolTest, DryerDriesAtOneUnitASecondAndFreesTheStrandsAfter) {
    HairStrand& strand = *Root(1)->GetStrand();
    // Wetness is set directly, which gives a known start without running the shower.
    for (int k = 0; k < strand.GetSegmentCount(); ++k) strand.GetSegment(k).Wet = 0.6f;
    m_tools->SetTool(HairTool::Tool::DRYER, UISelectionType::MANUAL);
    // The finger is 5.5 to the right of F1. The dryer works on the strand from there, without a
    // hit on it.
    m_tools->OnPointerDown(Screen({5.0f, 2.0f}));
    m_world.Step(20);  // 0.4 s
    // 0.6 minus 0.4 s at one a second leaves 0.2. The tolerance covers about one frame more or
    // less.
    EXPECT_NEAR(strand.GetSegment(2).Wet, 0.2f, 0.03f);
    // The strands stay stiff while the air blows on them; the lift has to free them again.
    EXPECT_EQ(strand.GetSegment(2).State, HairSegment::HairState::Stiff);
    m_world.Step(20);
    // Another 0.4 s would take it to -0.2, so the wetness has to stop at exactly zero.
    EXPECT_EQ(strand.GetSegment(2).Wet, 0.0f);
    m_tools->OnPointerUp(Screen({5.0f, 2.0f}));
    m_world.Step();
    EXPECT_EQ(strand.GetSegment(2).State, HairSegment::HairState::Free);
    // The dryer must leave the flag off after the stroke, or the strand would keep hanging without
    // its angular constraints.
    EXPECT_FALSE(strand.DisableAngularConstraints);
}

TEST_F(HairToolTest, StyleWavesRunOncePerActivationAndEndOnTheToolsCurve) {
    auto* straightener = static_cast<DesignTool*>(m_tools->GetTool(HairTool::Tool::STRAIGHTENER));
    ASSERT_NE(straightener, nullptr);
    Root(1)->ShapeCurve = {0.3f, 1.4f, 0.6f};
    m_tools->SetTool(HairTool::Tool::STRAIGHTENER, UISelectionType::MANUAL);
    Stroke({{-0.5f, 1.0f}, {-0.45f, 1.0f}});
    // May be more than one, as the finger's reach can take in neighbouring strands, so the count
    // is kept and not fixed.
    const int waves = straightener->GetWaveCount();
    ASSERT_GE(waves, 1);
    m_world.Step(10);
    Stroke({{-0.5f, 1.0f}, {-0.45f, 1.0f}});  // the same strands again: nothing new
    // Waves that end in the meantime may lower the count. Touching the same strands again in one
    // activation must not raise it.
    EXPECT_LE(straightener->GetWaveCount(), waves);
    m_world.Step(80);  // 8 units at 10 a second
    EXPECT_EQ(straightener->GetWaveCount(), 0);
    // The offset keeps the 0.3 it had before the stroke, while frequency and scale end on the
    // straightener's own values.
    EXPECT_FLOAT_EQ(Root(1)->ShapeCurve.offset, 0.3f);
    EXPECT_FLOAT_EQ(Root(1)->ShapeCurve.frequency, 0.6f);
    EXPECT_FLOAT_EQ(Root(1)->ShapeCurve.scale, 0.1f);

    // Voltify styles every strand at its first touch, ponytails too, and only then.
    Root(4)->CreateStrand(4.0f, Root(4)->GetRootColours(), HairPatternType::Ponytail_Straight);
    auto* voltify = static_cast<DesignTool*>(m_tools->GetTool(HairTool::Tool::VOLTIFY));
    m_tools->SetTool(HairTool::Tool::VOLTIFY, UISelectionType::MANUAL);
    // The finger is far to the right of the roots. Five waves from it show that Voltify goes
    // through the roots and does not need a hit.
    Stroke({{5.0f, 5.0f}, {5.1f, 5.0f}});
    EXPECT_EQ(voltify->GetWaveCount(), 5);
    // 2 s for the waves to run out, so that a wave counted after the next stroke could only be a
    // new one.
    m_world.Step(100);
    Stroke({{5.0f, 5.0f}, {5.1f, 5.0f}});
    EXPECT_EQ(voltify->GetWaveCount(), 0);
    EXPECT_FLOAT_EQ(Root(4)->ShapeCurve.scale, 0.0f);
    // Wavy does not even test ponytail roots.
    EXPECT_FALSE(m_tools->GetTool(HairTool::Tool::WAVY)->CanInteractWithStrandType(HairStrandType::PONYTAIL));
}

TEST_F(HairToolTest, PonytailToolOnlyTouchesPonytailRoots) {
    m_tools->SetTool(HairTool::Tool::PONYTAIL, UISelectionType::MANUAL);
    // The ponytail root sits 1.5 above the head's y = 5, so this presses right on it.
    Stroke({{0.0f, 6.5f}, {0.05f, 6.5f}});
    // The root was authored with CreateStrandOnStart off, so the strand found here was made by the
    // touch.
    ASSERT_NE(Root(4)->GetStrand(), nullptr);
    EXPECT_FLOAT_EQ(Root(4)->GetStrand()->GetLength(), 7.5f);
    const float before = Root(1)->GetStrand()->GetLength();
    Stroke({{-0.5f, 1.0f}, {-0.45f, 1.0f}});
    // Touching a front strand with this tool must change nothing, not even its length.
    EXPECT_FLOAT_EQ(Root(1)->GetStrand()->GetLength(), before);
}


// The same colour in each entry of the set, so a test may look at one entry and know what the
// others were given.
ColorTool::Colours Flat(glm::vec4 in_colour) {
    ColorTool::Colours colours;
    colours.fill(in_colour);
    return colours;
}

// Distance over all four channels, alpha included. A difference of 0.03 in two of them gives about
// 0.042 and still counts as near.
bool Near(glm::vec4 in_a, glm::vec4 in_b) { return glm::length(in_a - in_b) < 0.05f; }
// The fine brush paints a stripe down the strand: the row's mean moves towards the colour.
bool PaintedTowards(glm::vec4 in_now, glm::vec4 in_before, glm::vec4 in_colour) {
    // The distance to the colour has to shrink by more than 15 percent: a row that was 1.0 away
    // must now be closer than 0.85. A full match cannot be asked for, as the unpainted part of the
    // row stays in the mean.
    return glm::length(in_now - in_colour) < 0.85f * glm::length(in_before - in_colour);
}

TEST_F(HairToolTest, ShampooPinsFoamToTouchedSegmentsAndPuffsAsTheFingerTravels) {
    auto* shampoo = static_cast<ShampooTool*>(m_tools->GetTool(HairTool::Tool::SHAMPOO));
    ASSERT_NE(shampoo, nullptr);
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 1.0f}));
    m_world.Step();
    ASSERT_GE(shampoo->GetFoamCount(), 1);
    std::vector<engine::ParticleSystem*> foam;
    // A loop used as a null check: it runs at most once, and not at all without the container,
    // which leaves foam empty for the assertion below to catch.
    for (engine::SceneObject* object = m_world->FindObject("ShampooContainer"); object != nullptr; object = nullptr) {
        foam = object->GetComponentsInChildren<engine::ParticleSystem>(true);
    }
    ASSERT_EQ(foam.size(), 2u);
    const int puffs = foam[0]->GetParticleCount();
    EXPECT_EQ(puffs, 1);  // the first frame puffed, and foamed only the first hit's segment
    EXPECT_EQ(shampoo->GetFoamCount(), 1);
    m_world.Step(10);  // held still: the other strands under the finger get foam, but nothing puffs
    EXPECT_EQ(foam[0]->GetParticleCount(), puffs);
    EXPECT_EQ(shampoo->GetFoamCount(), 3);
    // The foam rides its strand.
    const glm::vec3 foamAt = foam[0]->GetObject().GetTransform().GetPosition();
    // The finger was at y = 1, so the foam has to sit near there and not at the strand's root or
    // the world's origin.
    EXPECT_NEAR(foamAt.y, 1.0f, 0.5f);
    // Sliding across the head puffs once each half unit and foams every strand it passes.
    for (float x = -0.3f; x <= 2.0f; x += 0.2f) {
        // 0.2 a frame is less than the half unit between puffs, so the travel has to be carried
        // over from frame to frame.
        m_tools->OnPointerDragged(Screen({x, 1.0f}));
        m_world.Step();
    }
    m_tools->OnPointerUp(Screen({2.0f, 1.0f}));
    EXPECT_GE(shampoo->GetFoamCount(), 3);
    // A shaved strand lets its foam fall; 40 s after the stroke the rest stops following its strands.
    Root(1)->Shave(true);
    // 2000 frames are 40 s, the time after which foam is let go.
    m_world.Step(2000);
    EXPECT_EQ(shampoo->GetFoamCount(), 0);
    const CharacterAttachments* attachments = ToolService::FindAttachments();
    ASSERT_NE(attachments, nullptr);
    for (const CharacterAttachments::Entry& entry : attachments->GetEntries()) {
        // Foam that is let go stays in the attachment list and only changes its state, so the
        // list's size is no count of foam still riding on hair.
        EXPECT_TRUE(entry.m_attachment->GetState() == Attachment::AttachmentState::STATIC);
    }
}

TEST_F(HairToolTest, ShampooHeldPastTheLetGoFoamsItsStrandsOnceMoreNotEveryFrame) {
    auto* shampoo = static_cast<ShampooTool*>(m_tools->GetTool(HairTool::Tool::SHAMPOO));
    ASSERT_NE(shampoo, nullptr);
    m_tools->SetTool(HairTool::Tool::SHAMPOO, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 1.0f}));
    m_world.Step(10);
    ASSERT_EQ(shampoo->GetFoamCount(), 3);
    m_world.Step(2250);  // 45 s held still: the foam is let go at 40 s and the finger foams again
    // Three again and not six: the foam that was let go no longer counts, and its strands can be
    // foamed once more.
    EXPECT_EQ(shampoo->GetFoamCount(), 3);
    const CharacterAttachments* attachments = ToolService::FindAttachments();
    ASSERT_NE(attachments, nullptr);
    // Three entries from before and three from after. Foaming in each frame of the last five
    // seconds would leave far more.
    ASSERT_EQ(attachments->GetEntries().size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        // New entries go to the end of the list, so the first three are the old foam, now at rest.
        EXPECT_TRUE(attachments->GetEntries()[i].m_attachment->GetState() == Attachment::AttachmentState::STATIC) << i;
    }
    m_tools->OnPointerUp(Screen({-0.5f, 1.0f}));
}

TEST_F(HairToolTest, ColourBrushPaintsOneBandFromWhereItLastPaintedAndScoresItsLength) {
    const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
    // The first colour offered becomes the default, so the brush has something to paint with
    // although no bottle is tapped.
    ColorTool::OfferPickerColor(Flat(red), 1);
    auto* brush = static_cast<ColorTool*>(m_tools->GetTool(HairTool::Tool::COLOR_SMALL));
    ASSERT_NE(brush, nullptr);
    Root(0)->Shave(false);  // F1 alone under the finger
    Root(2)->Shave(false);
    HairStrand& strand = *Root(1)->GetStrand();  // hangs from y = 5
    const glm::vec4 before = strand.GetAverageColorAtLength(4.0f);
    m_tools->SetTool(HairTool::Tool::COLOR_SMALL, UISelectionType::MANUAL);
    // Touches at 2 from the root and slides to 5 in eighths of three units (one step, one hit each).
    m_tools->OnPointerDown(Screen({-0.5f, 3.0f}));
    m_world.Step();
    EXPECT_FLOAT_EQ(brush->GetStrokeScore(), 0.0f);  // a spot at the first touch
    m_world.Step(5);  // resting: nothing more
    EXPECT_FLOAT_EQ(brush->GetStrokeScore(), 0.0f);
    for (int i = 1; i <= 8; ++i) {
        // 3 units in eighths are 0.375 a frame, below the half unit at which a move would be split
        // into several steps.
        m_tools->OnPointerDragged(Screen({-0.5f, 3.0f - 0.375f * static_cast<float>(i)}));
        m_world.Step();
    }
    m_tools->OnPointerUp(Screen({-0.5f, 0.0f}));
    m_world.Step();
    // The slide from 2 to 5 along the strand scores its length, 3. The first touch and the rest
    // that followed added nothing.
    EXPECT_NEAR(brush->GetStrokeScore(), 3.0f, 0.1f);
    // The four samples lie between 2 and 5, so a gap between the bands of two frames would show
    // up.
    for (float at : {2.2f, 3.0f, 3.7f, 4.5f}) EXPECT_TRUE(PaintedTowards(strand.GetAverageColorAtLength(at), before, red)) << at;
    EXPECT_TRUE(Near(strand.GetAverageColorAtLength(6.5f), before));  // beyond the stroke: untouched
    EXPECT_FALSE(Near(Root(1)->GetRootColours()[0], red));  // the small brush never dyes the root
}

TEST_F(HairToolTest, LargeBrushNearTheRootDyesTheRootSoRegrownHairTakesTheDye) {
    const glm::vec4 blue(0.1f, 0.2f, 0.9f, 1.0f);
    // SetColor, unlike an offer, is an explicit choice and needs no earlier bottle.
    ColorTool::SetColor(Flat(blue), 1);
    m_tools->SetTool(HairTool::Tool::COLOR_LARGE, UISelectionType::MANUAL);
    // 0.2 to 0.6 below F1's root, near enough for the large brush to reach the root itself.
    Stroke({{-0.5f, 4.8f}, {-0.5f, 4.6f}, {-0.5f, 4.4f}});
    EXPECT_TRUE(Near(Root(1)->GetRootColours()[0], blue));
    // The dyed strand goes, so the colour found afterwards can only have come from the root.
    Root(1)->Shave(false);
    m_tools->SetTool(HairTool::Tool::GROW, UISelectionType::MANUAL);
    Stroke({{-0.5f, 5.0f}, {-0.45f, 5.0f}});
    ASSERT_NE(Root(1)->GetStrand(), nullptr);
    // The new strand is at least the minimum cut length of 2, so 1.0 lies well inside it.
    EXPECT_TRUE(Near(Root(1)->GetStrand()->GetAverageColorAtLength(1.0f), blue));
}

TEST_F(HairToolTest, ColourBrushesNeverPaintWithoutAColourAndForgetItWithTheScene) {
    HairStrand& strand = *Root(1)->GetStrand();
    const glm::vec4 before = strand.GetAverageColorAtLength(3.0f);
    m_tools->SetTool(HairTool::Tool::COLOR_SMALL, UISelectionType::MANUAL);
    Stroke({{-0.5f, 2.0f}, {-0.5f, 1.8f}, {-0.5f, 1.6f}});  // no bottle yet: nothing, logged once
    EXPECT_TRUE(Near(strand.GetAverageColorAtLength(3.0f), before));
    // The missing colour is reported as a warning, and the stroke goes on without painting.
    EXPECT_TRUE(m_log.Contains("no colour bottle has been built", engine::LogLevel::WARNING));
    // The first bottle built is the default; a later one is not; a tapped one wins.
    const glm::vec4 green(0.1f, 0.8f, 0.2f, 1.0f);
    ColorTool::OfferPickerColor(Flat(green), 2);
    // The second offer is white with 3 layers and must change nothing: colour and layer count both
    // stay those of the first.
    ColorTool::OfferPickerColor(Flat(glm::vec4(1.0f)), 3);
    ASSERT_NE(ColorTool::GetColor(), nullptr);
    EXPECT_TRUE(Near((*ColorTool::GetColor())[0], green));
    EXPECT_EQ(ColorTool::GetLayers(), 2);
    Stroke({{-0.5f, 2.0f}, {-0.5f, 1.8f}, {-0.5f, 1.6f}});
    EXPECT_TRUE(PaintedTowards(strand.GetAverageColorAtLength(3.2f), before, green));
    ColorTool::SetColor(Flat(glm::vec4(0.9f, 0.1f, 0.1f, 1.0f)), 4);
    EXPECT_EQ(ColorTool::GetLayers(), 4);
    // The salon goes: its bottles and choice with it.
    ASSERT_TRUE(m_world->LoadSceneNow("Tools"));
    m_world.Step(3);
    // The colour is held statically, outside any one tool. Clearing it with the scene keeps one
    // salon's choice, or one test's, from showing up in the next.
    EXPECT_EQ(ColorTool::GetColor(), nullptr);
    m_tools = nullptr;
}

// Fills in the fields these tests depend on and leaves the others at their defaults.
Accessory::Data Record(const char* in_sprite, Accessory::AccessoryType in_type) {
    Accessory::Data record;
    record.sprite = in_sprite;
    record.type = in_type;
    record.scaleLimits = {0.5f, 2.0f};
    return record;
}

glm::vec2 At(const Accessory& in_accessory) { return glm::vec2(in_accessory.GetTransform().GetPosition()); }

// The base constructor has loaded the scene by the time this one runs, so the accessory tool can
// be selected here for each of the tests.
class AccessoryToolTest : public HairToolTest {
protected:
    AccessoryToolTest() { m_tools->SetTool(HairTool::Tool::ACCESSORY, UISelectionType::MANUAL); }
    // Picks the accessory up, holds the finger at in_finger for a second and lifts it.
    void DragTo(const Accessory& in_accessory, glm::vec2 in_finger) {
        m_tools->OnPointerDown(Screen(At(in_accessory)));
        // A frame between the press and the drag, so that the accessory is picked up where it is
        // before the finger moves off.
        m_world.Step();
        m_tools->OnPointerDragged(Screen(in_finger));
        // The accessory covers a fifth of the remaining way each frame. After 50 frames 0.8 to the
        // power 50, practically nothing, is left, so it is dropped at its target.
        m_world.Step(50);
        m_tools->OnPointerUp(Screen(in_finger));
        m_world.Step();
    }
    Attachment::AttachmentState State(const Accessory& in_accessory) { return in_accessory.GetAttachment()->GetState(); }
};

TEST_F(AccessoryToolTest, NewAccessoriesGoOnTheHairOrTheHeadAndTheEleventhIsRefused) {
    Accessory* onHair = AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::BOTH));
    ASSERT_NE(onHair, nullptr);
    EXPECT_TRUE(onHair->GetAttachment()->FollowsHair());
    EXPECT_EQ(onHair->GetObject().GetName(), "Accessory-bow");
    Accessory* onHead = AccessoryTool::CreateAccessory(Record("crown", Accessory::AccessoryType::HEAD));
    ASSERT_NE(onHead, nullptr);
    EXPECT_FALSE(onHead->GetAttachment()->FollowsHair());
    // Both on the same surface sorting: the one on a strand draws 10 orders higher.
    const auto order = [](const Accessory& in_a) { return in_a.GetObject().GetComponent<engine::Renderer>()->m_sortingOrder; };
    EXPECT_EQ(order(*onHair) - order(*onHead), Accessory::k_overlaySortingOffset);
    // Starts at 2 because the bow and the crown already count towards the limit, so the loop fills
    // the head exactly.
    for (int i = 2; i < CharacterAttachments::k_maxAccessories; ++i) {
        EXPECT_NE(AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::HAIR)), nullptr) << i;
    }
    // A full head gives null, so callers have to check the result.
    EXPECT_EQ(AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::HAIR)), nullptr);
    // A head with no front hair left: hair accessories go on the head.
    ASSERT_TRUE(m_world->LoadSceneNow("Tools"));
    // The scene was loaded again, so its new director has to get ready first. Ten frames bound the
    // wait, as in the fixture.
    for (int i = 0; i < 10 && LocalDirector::GetInstance() != nullptr && !LocalDirector::GetInstance()->IsReady(); ++i) m_world.Step();
    m_world.Step();
    // The old head went with the old scene, and Root reads m_head, so it has to be fetched anew
    // before the loop below.
    m_head = m_world->FindObject("Head")->GetComponent<HairHead>();
    for (int i = 0; i < 4; ++i) Root(i)->Shave(false);
    Accessory* noHair = AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::HAIR));
    ASSERT_NE(noHair, nullptr);
    // With no front strand to sit on, even a hair accessory is placed on the head instead of being
    // refused.
    EXPECT_FALSE(noHair->GetAttachment()->FollowsHair());
    m_tools = nullptr;
}

TEST_F(AccessoryToolTest, ATapKnocksAnAccessoryOffAndADropFindsHairThenHead) {
    Accessory& bow = *AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::BOTH));
    m_world.Step(5);
    auto* tool = static_cast<AccessoryTool*>(m_tools->GetTool(HairTool::Tool::ACCESSORY));
    // A tap: picked up (held still by the tool), then knocked off.
    m_tools->OnPointerDown(Screen(At(bow)));
    m_world.Step();
    EXPECT_EQ(tool->GetSelected(), &bow);
    // Taken off its attachment while it is held, since the tool moves it and two movers would pull
    // against each other.
    EXPECT_TRUE(State(bow) == Attachment::AttachmentState::STATIC);
    ASSERT_NE(m_world->FindObject("AccessoryGlow"), nullptr);
    m_tools->OnPointerUp(Screen(At(bow)));
    m_world.Step();
    EXPECT_EQ(tool->GetSelected(), nullptr);
    // Lifted without having been dragged, it falls and does not go back to where it was.
    EXPECT_TRUE(State(bow) == Attachment::AttachmentState::FREE);
    // Caught as it falls and dropped over F1, 4 below its root: it rides that strand.
    Accessory& star = *AccessoryTool::CreateAccessory(Record("star", Accessory::AccessoryType::HAIR));
    // A held accessory hangs at the finger plus k_positionOffset. Taking the offset's y off the
    // finger brings the accessory itself to y = 1, 4 below F1's root.
    DragTo(star, {-0.5f, 1.0f - AccessoryTool::k_positionOffset.y});
    EXPECT_TRUE(State(star) == Attachment::AttachmentState::ATTACHED);
    EXPECT_TRUE(star.GetAttachment()->FollowsHair());
    // Measured on the accessory and not on the finger. The tolerance leaves room for the strand's
    // own movement.
    EXPECT_NEAR(At(star).x, -0.5f, 0.3f);
    EXPECT_NEAR(At(star).y, 1.0f, 0.3f);
    // A hair accessory dropped beside the head, away from the strands, falls.
    DragTo(star, glm::vec2(4.0f, 5.0f) - AccessoryTool::k_positionOffset);
    EXPECT_TRUE(State(star) == Attachment::AttachmentState::FREE);
    // A head accessory dropped on the hair takes the head, within radius 4 of the head point only.
    Accessory& crown = *AccessoryTool::CreateAccessory(Record("crown", Accessory::AccessoryType::HEAD));
    // From the head point at (0, 5) to (-0.5, 3) is about 2.06, inside the radius of 4, although
    // there is hair at that place too.
    DragTo(crown, glm::vec2(-0.5f, 3.0f) - AccessoryTool::k_positionOffset);
    EXPECT_TRUE(State(crown) == Attachment::AttachmentState::ATTACHED);
    EXPECT_FALSE(crown.GetAttachment()->FollowsHair());
    // Here the distance is about 4.53, just outside the radius, and the strand under it is no use
    // to a head accessory.
    DragTo(crown, glm::vec2(-0.5f, 0.5f) - AccessoryTool::k_positionOffset);  // 4.5 below the head point
    EXPECT_TRUE(State(crown) == Attachment::AttachmentState::FREE);
}

TEST_F(AccessoryToolTest, TheAccessoryAddedLastIsPickedAndFollowsTheFingerAFifthOfTheWayAFrame) {
    Accessory& first = *AccessoryTool::CreateAccessory(Record("a", Accessory::AccessoryType::HEAD));
    Accessory& second = *AccessoryTool::CreateAccessory(Record("b", Accessory::AccessoryType::HEAD));
    m_world.Step();
    auto* tool = static_cast<AccessoryTool*>(m_tools->GetTool(HairTool::Tool::ACCESSORY));
    const glm::vec2 start = At(second);
    m_tools->OnPointerDown(Screen(start));
    m_world.Step();
    // Both accessories lie within reach of the press, so the order in which they were added
    // decides.
    EXPECT_EQ(tool->GetSelected(), &second);
    const glm::vec2 finger = start + glm::vec2(3.0f, 0.0f);
    m_tools->OnPointerDragged(Screen(finger));
    m_world.Step();
    const glm::vec2 target = finger + AccessoryTool::k_positionOffset;
    // Measured against the way to the finger plus the offset, since the accessory heads for that
    // point and not for the finger itself.
    EXPECT_NEAR(glm::length(At(second) - start), 0.2f * glm::length(target - start), 0.02f);  // 10 x 0.02 s
    // The one that was not picked has to keep exactly its place, so the comparison has no
    // tolerance.
    EXPECT_EQ(At(first), start);
    m_tools->OnPointerUp(Screen(finger));
    m_world.Step();
}

TEST_F(AccessoryToolTest, WaterWashesAndAirBlowsOffWhatRidesTheHairButNotTheHead) {
    Accessory& bow = *AccessoryTool::CreateAccessory(Record("bow", Accessory::AccessoryType::HAIR));
    Accessory& crown = *AccessoryTool::CreateAccessory(Record("crown", Accessory::AccessoryType::HEAD));
    CharacterAttachments& attachments = *ToolService::FindAttachments();
    // Moves the bow to a known place, 4 along F1 and so in the path of the water. Wherever it was
    // first put, the test does not depend on it.
    attachments.ReplaceAccessoryAttachment(bow, std::make_unique<HairAttachment>(bow.GetTransform(), *Root(1), 4.0f));
    m_world.Step(2);
    m_tools->SetTool(HairTool::Tool::SHOWER, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-0.5f, 6.0f}));
    // 3.2 s, long enough for the column to run past the bow and soak F1, so that the strand also
    // starts to drip.
    m_world.Step(160);
    m_tools->OnPointerUp(Screen({-0.5f, 6.0f}));
    m_world.Step();
    EXPECT_TRUE(State(bow) == Attachment::AttachmentState::FREE);
    EXPECT_TRUE(State(crown) == Attachment::AttachmentState::ATTACHED);
    engine::SceneObject* drip = m_world->FindObject("Drip");
    ASSERT_NE(drip, nullptr);
    // Looks the drip up by its object each time, because its attachment can be replaced or removed
    // between the checks. NONE means that it has no entry any more.
    const auto dripState = [&] {
        for (const CharacterAttachments::Entry& entry : attachments.GetEntries()) {
            if (entry.m_object.Get() == drip) return entry.m_attachment->GetState();
        }
        return Attachment::AttachmentState::NONE;
    };
    EXPECT_TRUE(dripState() == Attachment::AttachmentState::ATTACHED);
    // The dryer: the drip holds for the first second, then flies off; the crown stays.
    m_tools->SetTool(HairTool::Tool::DRYER, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({4.0f, 2.0f}));
    // 0.8 s, still within the first second, during which the air does not tear anything off.
    m_world.Step(40);
    EXPECT_TRUE(dripState() == Attachment::AttachmentState::ATTACHED);
    m_world.Step(20);
    // 1.2 s in all. The drip has either come loose or already left the list, and both count as
    // blown off.
    EXPECT_TRUE(dripState() == Attachment::AttachmentState::FREE || dripState() == Attachment::AttachmentState::NONE);
    EXPECT_TRUE(State(crown) == Attachment::AttachmentState::ATTACHED);
    m_tools->OnPointerUp(Screen({4.0f, 2.0f}));
    m_world.Step();
}

TEST_F(HairToolTest, ScissorsLeaveATrailPerStrokeInTheToolsColour) {
    // Written here and not in the fixture, but still before the first stroke, when the tool makes
    // its trail.
    m_world.WriteData("Prefabs/TrailRenderers/cutting_trail.json", R"({"name": "cutting_trail", "components": [{"type": "TrailRenderer"}],
        "children": [{"name": "Sparkles", "components": [{"type": "ParticleSystem", "m_playOnAwake": false,
        "m_startLifetime": {"m_min": 0.2, "m_max": 0.2}}]}]})");
    auto* angled = static_cast<CutTool*>(m_tools->GetTool(HairTool::Tool::SCISSORS_ANGLED));
    m_tools->SetTool(HairTool::Tool::SCISSORS_ANGLED, UISelectionType::MANUAL);
    m_tools->OnPointerDown(Screen({-2.0f, -0.5f}));
    m_tools->OnPointerDragged(Screen({2.0f, -0.5f}));
    m_world.Step();
    engine::SceneObject* trail = angled->GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->IsActiveSelf());
    // Each cutting tool gives its trail a colour of its own, and this one is the angled scissors'.
    EXPECT_EQ(trail->GetComponent<engine::TrailRenderer>()->m_startColor, CutTool::k_blueColor);
    m_tools->OnPointerUp(Screen({2.0f, -0.5f}));
    // 0.6 s, three times the sparkles' lifetime of 0.2 s.
    m_world.Step(30);  // its sparkles die; the next stroke's end clears it away
    EXPECT_EQ(angled->GetTrail(), nullptr);
    Stroke({{-2.0f, -0.2f}, {2.0f, -0.2f}});
    m_world.Step();
    engine::SceneObject* container = m_world->FindObject(CutTool::k_containerName);
    ASSERT_NE(container, nullptr);
    // At most the last stroke's trail may be left, so trails do not pile up with each stroke.
    EXPECT_LE(container->GetTransform().GetChildCount(), 1u);
    m_tools->SetTool(HairTool::Tool::BRUSH, UISelectionType::MANUAL);
    m_world.Step();
    // Changing to another tool has to remove the container and any trail still in it, so nothing
    // of the scissors stays in the scene.
    EXPECT_EQ(m_world->FindObject(CutTool::k_containerName), nullptr);
}

} // namespace
} // namespace game
