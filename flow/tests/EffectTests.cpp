// The small animated effects over a hand-stepped clock, most of them at 30 and at 60 frames a
// second: each must cover the same ground per second at either rate.

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "flow/FlowRegistration.h"
#include "flow/actions/FAFlash.h"
#include "flow/effects/AutoFades.h"
#include "flow/effects/AutoMotions.h"
#include "flow/effects/CameraWidthFixer.h"
#include "flow/effects/EffectSupport.h"
#include "flow/effects/FlashEffect.h"
#include "flow/effects/SpriteRepeater.h"
#include "flow/effects/UIOverlayBackgroundSwitcher.h"
#include "flow/effects/UISliderValue.h"
#include "flow/tests/FlowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace game::testing {
namespace {

// Steps in seconds, not rates. An effect that moved a fixed amount per frame would go twice as far
// at the second step and miss the expected value at one of them.
constexpr double k_rates[] = {1.0 / 30.0, 1.0 / 60.0};

// Test worlds have no global director; the one line saying so stays in the capture.
class EffectTests : public ::testing::Test {
protected:
    // Tests that check log lines open a capture of their own inside this one, after their setup.
    engine::ScopedLogCapture m_log;
};

// Runs in_seconds of frames after the world's first (delta-less) frame.
void RunFor(engine::testing::TestWorld& io_world, double in_frameStep, double in_seconds) {
    io_world.Step();
    // Rounded rather than cut off, because the quotient of two inexact doubles can fall just short
    // of a whole number and would lose a frame.
    io_world.Step(static_cast<int>(std::lround(in_seconds / in_frameStep)));
}

// 100 texels at 100 to the unit make a sprite one world unit high, so in the repeater test the
// object's vertical scale is also its height in tiles.
std::shared_ptr<engine::Sprite> UnitSprite() {
    return engine::Sprite::Create(std::make_shared<engine::Texture>(100, 100), glm::ivec4(0), glm::vec2(0.5f), 100.0f);
}

// ---------------------------------------------------------------------------------------------
// Motions

TEST_F(EffectTests, MotionsCoverTheSameGroundAtThirtyAndSixtyFramesPerSecond) {
    // One effect and its expected reading: m_setup puts the component on a fresh object, m_seconds
    // of frames are run, and m_measure reads the value compared with m_expected.
    struct Case {
        const char* m_name;
        double m_seconds;
        std::function<void(engine::SceneObject&)> m_setup;
        std::function<float(engine::SceneObject&)> m_measure;
        float m_expected;
    };
    const Case k_cases[] = {
        {"bob at a quarter period is at its peak", 0.25,
         [](engine::SceneObject& io_object) {
             // A quarter second is 7.5 frames at 30 fps, so that run stops half a frame off the
             // peak; the tolerance of 0.05 has to cover the difference.
             AutoBob* bob = io_object.AddComponent<AutoBob>();
             bob->m_period = 1.0f;
             bob->m_bobDistance = 2.0f;
             bob->m_direction = {0.0f, 1.0f, 0.0f};
         },
         [](engine::SceneObject& in_object) { return in_object.GetTransform().GetLocalPosition().y; }, 2.0f},
        {"bob after its delay and half a period is back at rest", 0.5 + 0.5,
         [](engine::SceneObject& io_object) {
             // The second of run time is 0.5 s of delay and then 0.5 s of swing, half of the 1 s
             // period, where the bob crosses its rest height.
             AutoBob* bob = io_object.AddComponent<AutoBob>();
             bob->m_period = 1.0f;
             bob->m_bobDistance = 2.0f;
             bob->m_delay = 0.5f;
         },
         [](engine::SceneObject& in_object) { return in_object.GetTransform().GetLocalPosition().y; }, 0.0f},
        {"rotator turns its speed in a second", 1.0,
         [](engine::SceneObject& io_object) { io_object.AddComponent<AutoRotator>()->m_degreesPerSecond = 90.0f; },
         [](engine::SceneObject& in_object) { return in_object.GetTransform().GetLocalEulerAngles().z; }, 90.0f},
        {"pendulum swings its speed once the first wait is over", 0.5,
         [](engine::SceneObject& io_object) {
             // 40 degrees a second for 0.5 s gives 20 degrees, still inside the bound of 30, so no
             // turn takes part in this case.
             AutoPendulum* pendulum = io_object.AddComponent<AutoPendulum>();
             pendulum->m_degreesPerSecond = 40.0f;
             pendulum->m_minDegrees = -30.0f;
             pendulum->m_maxDegrees = 30.0f;
         },
         [](engine::SceneObject& in_object) { return in_object.GetComponent<AutoPendulum>()->GetDegrees(); }, 20.0f},
        {"pendulum stops at its bound and waits", 2.5,
         [](engine::SceneObject& io_object) {
             // Built and filled in before it joins the object, so the turn delays are already in
             // place when the component is created.
             auto pendulum = std::make_unique<AutoPendulum>();
             pendulum->m_degreesPerSecond = 40.0f;
             pendulum->m_minDegrees = -30.0f;
             pendulum->m_maxDegrees = 30.0f;
             pendulum->m_minTurnDelay = 1.0f;  // 1 s wait, 0.75 s swing, then 1 s at 30 degrees
             // Equal bounds take the chance out of the delay. The reading at 2.5 s then lies
             // between the arrival at 1.75 s and the next swing at 2.75 s.
             pendulum->m_maxTurnDelay = 1.0f;
             io_object.AddComponent(std::move(pendulum));
         },
         [](engine::SceneObject& in_object) { return in_object.GetTransform().GetLocalEulerAngles().z; }, 30.0f},
        {"spotlight bounces between its angles", 3.0,
         [](engine::SceneObject& io_object) {
             SpotlightController* light = io_object.AddComponent<SpotlightController>();
             light->rotationFrom = {0.0f, 0.0f, 10.0f};
             light->rotationTo = {0.0f, 0.0f, 20.0f};
             light->speed = 4.0f;  // 12 degrees of travel: 10 out, 2 back
         },
         [](engine::SceneObject& in_object) { return in_object.GetTransform().GetEulerAngles().z; }, 18.0f},
    };
    for (const Case& c : k_cases) {
        for (double rate : k_rates) {
            // Each case gets a new world at each rate, so no clock or object state carries over
            // from one run to the next.
            engine::testing::TestWorld world(rate);
            engine::SceneObject& object = world->CreateObject("Effect");
            c.m_setup(object);
            RunFor(world, rate, c.m_seconds);
            EXPECT_NEAR(c.m_measure(object), c.m_expected, 0.05f) << c.m_name << " at " << 1.0 / rate << " fps";
        }
    }
}

TEST_F(EffectTests, BobSwingsAroundWhereItWasAndIgnoresAZeroPeriod) {
    engine::testing::TestWorld world(1.0 / 60.0);
    engine::SceneObject& object = world->CreateObject("Bob");
    object.GetTransform().SetLocalPosition({5.0f, 1.0f, 0.0f});
    object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // its own up is the parent's -x
    AutoBob* bob = object.AddComponent<AutoBob>();
    bob->m_period = 1.0f;
    bob->m_bobDistance = 1.0f;
    RunFor(world, 1.0 / 60.0, 0.75);  // the trough
    // Turned by 90 degrees, the object's up points at -x. The trough lies one distance the other
    // way, so x goes from 5 to 6.
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 6.0f, 1e-3f);
    // 45 frames have run, and 15 more make 60, which is one second and brings the bob back to its
    // start at x = 5.
    world.Step(15);  // a full period
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 5.0f, 1e-3f);

    // A period of zero would be a division by zero in a phase calculation; the resulting NaN or
    // infinity would show up in the position, which is what the check below looks for.
    bob->m_period = 0.0f;
    world.Step(3);
    EXPECT_TRUE(std::isfinite(object.GetTransform().GetLocalPosition().x));
}

TEST_F(EffectTests, PrizeShakeRattlesSixTimesAlternatingThenFallsAtEitherRate) {
    for (double rate : k_rates) {
        engine::testing::TestWorld world(rate);
        // The same seed in both worlds makes the random angles repeatable from run to run.
        world->GetContext().Get<EffectRandom>().m_engine.seed(7);
        engine::SceneObject& object = world->CreateObject("Prize");
        AutoPrizeShake* prize = object.AddComponent<AutoPrizeShake>();
        prize->m_idleDuration = 0.5f;
        prize->m_jumpDuration = 0.2f;
        // Six rattles in 0.3 s take 0.05 s each. With a closing step of the same length that makes
        // the 0.35 s used in the timing check below.
        prize->m_rattleDuration = 0.3f;
        prize->m_jumpDistance = 1.0f;
        world.Step();
        std::vector<float> angles;
        float top = 0.0f;
        float seconds = 0.0f;
        // The limit of 3 s ends the loop if FALL is not reached, so that a broken state machine
        // fails the checks below instead of hanging the test.
        while (prize->GetState() != AutoPrizeShake::State::FALL && seconds < 3.0f) {
            world.Step();
            seconds += static_cast<float>(rate);
            top = std::max(top, object.GetTransform().GetLocalPosition().y);
            const float angle = object.GetTransform().GetLocalEulerAngles().z;
            // Brings a tilt to the other side back to a negative number: 353 degrees becomes -7.
            // The checks on size and on alternating sides need the sign.
            const float signedAngle = angle > 180.0f ? angle - 360.0f : angle;
            // A rattle angle is held for several frames, so only a change is recorded; the upright
            // angle 0 is left out of the count.
            if (prize->GetState() == AutoPrizeShake::State::RATTLE && (angles.empty() || angles.back() != signedAngle) &&
                signedAngle != 0.0f) {
                angles.push_back(signedAngle);
            }
        }
        const std::string where = "at " + std::to_string(std::lround(1.0 / rate)) + " fps";
        ASSERT_EQ(angles.size(), 6u) << where;
        for (std::size_t i = 0; i < angles.size(); ++i) {
            EXPECT_GE(std::fabs(angles[i]), 5.0f - 1e-3f) << where;
            EXPECT_LE(std::fabs(angles[i]), 10.0f + 1e-3f) << where;
            if (i > 0) {
                // Neighbouring angles lie on opposite sides exactly when their product is
                // negative.
                EXPECT_LT(angles[i] * angles[i - 1], 0.0f) << "alternating sides " << where;
            }
        }
        EXPECT_NEAR(top, 1.0f, 1e-4f) << where;
        // Idle 0.5, rise 0.2, six rattles and the closing step 0.35: the fall starts near 1.05 s.
        EXPECT_NEAR(seconds, 1.05f, 0.07f) << where;
        EXPECT_FLOAT_EQ(object.GetTransform().GetLocalEulerAngles().z, 0.0f) << where;
        // A quarter second has to be enough for the fall, yet it is shorter than the 0.5 s idle
        // that follows, so no second jump has begun when the state is read.
        world.Step(static_cast<int>(std::lround(0.25 / rate)));
        EXPECT_EQ(prize->GetState(), AutoPrizeShake::State::IDLE) << where;
        EXPECT_NEAR(object.GetTransform().GetLocalPosition().y, 0.0f, 1e-4f) << where;
    }
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST_F(EffectTests, SparkleGrowsAndFadesThenWaitsAtANewSpotInItsRing) {
    // 1/64 is exact in binary, so 16 frames add up to exactly 0.25 s and the state changes fall on
    // the expected frame without rounding slack.
    engine::testing::TestWorld world(1.0 / 64.0);
    engine::SceneObject& object = world->CreateObject("Sparkle");
    engine::SpriteRenderer* renderer = object.AddComponent<engine::SpriteRenderer>();
    AutoSparkle* sparkle = new AutoSparkle();
    sparkle->m_duration = 0.5f;
    // Equal bounds fix the random wait at 0.25 s, which is 16 frames.
    sparkle->m_delayMin = sparkle->m_delayMax = 0.25f;
    sparkle->m_minFade = {1.0f, 1.0f, 1.0f, 0.0f};
    sparkle->m_maxFade = {1.0f, 1.0f, 1.0f, 1.0f};
    sparkle->m_minScale = 0.0f;
    sparkle->m_maxScale = 2.0f;
    sparkle->m_minRadius = 1.0f;
    sparkle->m_maxRadius = 2.0f;
    sparkle->m_spriteToFade = renderer;
    // The object takes ownership here; the raw pointer stays usable for the checks only as long as
    // the object lives.
    object.AddComponent(std::unique_ptr<engine::Component>(sparkle));
    const auto inRing = [&] {
        const glm::vec3 at = object.GetTransform().GetLocalPosition();
        // Each axis is tested on its own: (1.5, -1.2) passes, while (1.5, 0.3) fails although its
        // distance from the centre is between 1 and 2.
        return std::fabs(at.x) >= 1.0f && std::fabs(at.x) <= 2.0f && std::fabs(at.y) >= 1.0f && std::fabs(at.y) <= 2.0f;
    };
    // No frame has run yet, so the first spot must already be chosen when the component is
    // created.
    EXPECT_TRUE(inRing());
    RunFor(world, 1.0 / 64.0, 0.25);
    EXPECT_EQ(sparkle->GetState(), AutoSparkle::State::TWINKLING);
    world.Step(16);  // half its duration
    // 16 frames are 0.25 s of the 0.5 s duration, so alpha is halfway from 0 to 1 and the scale
    // halfway from 0 to 2.
    EXPECT_NEAR(renderer->GetColor().a, 0.5f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    world.Step(16);
    EXPECT_EQ(sparkle->GetState(), AutoSparkle::State::WAITING);
    // While waiting, the sprite keeps the end colour of the twinkle, whose alpha is 1.
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 1.0f);
    EXPECT_TRUE(inRing());
}

TEST_F(EffectTests, ColourChangeCyclesAndAnEmptyListChangesNothing) {
    engine::testing::TestWorld world(1.0 / 64.0);
    engine::SceneObject& object = world->CreateObject("Cycle");
    engine::SpriteRenderer* renderer = object.AddComponent<engine::SpriteRenderer>();
    AutoSpriteColourChange* cycle = new AutoSpriteColourChange();
    cycle->m_colours = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    cycle->m_period = 0.25f;
    object.AddComponent(std::unique_ptr<engine::Component>(cycle));
    // The first colour is applied on creation, before any frame.
    EXPECT_EQ(renderer->GetColor(), glm::vec4(1, 0, 0, 1));
    // The period is the time spent on one colour, not on the whole list: 0.25 s moves on by one
    // entry.
    RunFor(world, 1.0 / 64.0, 0.25);
    EXPECT_EQ(renderer->GetColor(), glm::vec4(0, 1, 0, 1));
    world.Step(16);
    EXPECT_EQ(renderer->GetColor(), glm::vec4(1, 0, 0, 1)) << "wraps round";

    engine::ScopedLogCapture log;
    engine::SceneObject& empty = world->CreateObject("Empty");
    engine::SpriteRenderer* plain = empty.AddComponent<engine::SpriteRenderer>();
    empty.AddComponent<AutoSpriteColourChange>();
    world.Step(40);
    // The renderer keeps its white default, which shows that the empty list was not indexed.
    EXPECT_EQ(plain->GetColor(), glm::vec4(1.0f));
    EXPECT_TRUE(log.Contains("has no colours to cycle", engine::LogLevel::WARNING));
}

// ---------------------------------------------------------------------------------------------
// Flash

class FlashTest : public EffectTests {
protected:
    static constexpr double k_step = 1.0 / 64.0;
    void SetUp() override {
        // The component types must be registered before a flash is created, since the template
        // read below names them in its data.
        RegisterFlowComponents(m_world->GetComponentRegistry());
        // MAKEOVER_DATA_DIR must be set in the environment. The shipped template is copied under
        // the same relative path into the test world's data, so the tests run on the real
        // settings.
        std::ifstream file(std::string(std::getenv("MAKEOVER_DATA_DIR")) + "/Prefabs/Photo/FlashEffect.json");
        std::stringstream text;
        text << file.rdbuf();
        m_world.WriteData("Prefabs/Photo/FlashEffect.json", text.str());
        // Uses up the first frame, which has no delta, so that in the tests each later step counts
        // as a full 1/64 s.
        m_world.Step();
    }
    float Alpha(FlashEffect* in_flash) { return in_flash->GetObject().GetComponent<engine::Image>()->GetColor().a; }
    bool Gone() { return m_world->FindComponents<FlashEffect>(true).empty(); }

    engine::testing::TestWorld m_world{k_step};
};

TEST_F(FlashTest, QuickFlashIsOpaqueAfterItsFadeInAndGoesAfterTwoAndAHalfTenths) {
    FlashEffect* flash = FlashEffect::CreateFlash();
    ASSERT_NE(flash, nullptr);
    // Six frames would be 0.094 s, still inside the fade-in of 0.1 s; the seventh is the first one
    // past it.
    m_world.Step(7);  // 0.109 s
    EXPECT_FLOAT_EQ(Alpha(flash), 1.0f);
    m_world.Step(120);  // 1.984 s
    EXPECT_FLOAT_EQ(Alpha(flash), 1.0f);
    m_world.Step();
    EXPECT_LT(Alpha(flash), 1.0f) << "fading from 2 s";
    // The fade began on frame 128, at 2 s. Frame 146 is its 19th, 0.297 s in and just short of 0.3
    // s; the next brings it to 0.3125 s and ends the flash.
    m_world.Step(18);  // 2.281 s
    EXPECT_FALSE(Gone());
    m_world.Step();  // 0.3 s of fading
    EXPECT_TRUE(Gone());
}

TEST_F(FlashTest, KillFadesAtOnceAndASlowFlashStays) {
    FlashEffect* quick = FlashEffect::CreateFlash();
    FlashEffect* slow = FlashEffect::SlowFlash(0.25f);
    ASSERT_NE(quick, nullptr);
    ASSERT_NE(slow, nullptr);
    EXPECT_FALSE(slow->HasFadeOut());
    m_world.Step(32);  // 0.5 s
    // Comes at 0.5 s, in the middle of the time the quick flash would otherwise stay opaque, so
    // its fade starts 1.5 s early.
    FlashEffect::KillFlash();
    m_world.Step(18);  // 0.78 s
    EXPECT_FALSE(Gone());
    // 20 frames after the kill are 0.3125 s, past the fade of 0.3 s.
    m_world.Step(2);
    // An assertion that stops the test, because front() below must not be called on an empty list.
    ASSERT_EQ(m_world->FindComponents<FlashEffect>(true).size(), 1u);
    // Nearly 4.7 s more, far longer than a quick flash lasts, to show that the slow one does not
    // leave by itself.
    m_world.Step(300);
    EXPECT_EQ(m_world->FindComponents<FlashEffect>(true).front(), slow);
    EXPECT_FLOAT_EQ(Alpha(slow), 1.0f);
}

TEST_F(FlashTest, TheQuickFlashActionOnlyFadesInAndOut) {
    engine::SceneObject& button = m_world->CreateObject("Button");
    FAFlash* action = button.AddComponent<FAFlash>();
    action->QuickFlash = true;
    TestState state("Photo");
    EXPECT_EQ(action->Execute(state), FlowActionResult::EXECUTED);
    // Phases end on whole frames: 0.1 s needs 7 of them and 0.3 s needs 20. The flash therefore
    // goes around frame 27, not at 0.4 * 64 = 25.6, and is still there after 26.
    m_world.Step(26);  // fade in 0.1 s, out 0.3 s
    EXPECT_FALSE(Gone());
    m_world.Step(2);
    EXPECT_TRUE(Gone());
}

// ---------------------------------------------------------------------------------------------
// Layout helpers

TEST_F(EffectTests, RepeaterTilesTheStretchAndCopesWithNoSize) {
    struct Case {
        float m_scaleY;
        std::size_t m_tiles;
    };
    // The count is the height rounded with halves going to the even number, so 4.5 gives 4 but 5.5
    // gives 6. At least one tile is made: 0.4 would round to 0.
    const Case k_cases[] = {{4.5f, 4u}, {5.5f, 6u}, {1.0f, 1u}, {0.4f, 1u}};
    for (const Case& c : k_cases) {
        engine::testing::TestWorld world;
        engine::SceneObject& object = world->CreateObject("Column");
        object.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
        object.GetTransform().SetLocalScale({1.0f, c.m_scaleY, 1.0f});
        engine::SpriteRenderer* renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(UnitSprite());
        object.AddComponent<SpriteRepeater>();
        ASSERT_EQ(object.GetChildCount(), c.m_tiles) << c.m_scaleY;
        // The tiles take the place of the stretched sprite; left enabled, it would be drawn along
        // with them.
        EXPECT_FALSE(renderer->IsEnabled());
        for (std::size_t i = 0; i < c.m_tiles; ++i) {
            const glm::vec3 at = object.GetChild(i).GetTransform().GetPosition();
            // The first tile sits at the object's own position and the others follow downwards,
            // one unit apart: y = 2, 1, 0 and so on.
            EXPECT_NEAR(at.y, 2.0f - static_cast<float>(i), 1e-4f) << c.m_scaleY;
            // A child inherits its parent's scale, so each tile has to cancel the stretch to show
            // the sprite at its own size.
            EXPECT_NEAR(object.GetChild(i).GetTransform().GetLossyScale().y, 1.0f, 1e-4f) << "unstretched";
        }
    }
    engine::testing::TestWorld world;
    engine::ScopedLogCapture log;
    world->CreateObject("Bare").AddComponent<SpriteRepeater>();
    EXPECT_TRUE(log.Contains("has no sprite to repeat", engine::LogLevel::WARNING));
    engine::SceneObject& flat = world->CreateObject("Flat");
    // A height of zero cannot be cancelled in the children by division, so no tile is expected,
    // only the warning.
    flat.GetTransform().SetLocalScale({1.0f, 0.0f, 1.0f});
    flat.AddComponent<engine::SpriteRenderer>()->SetSprite(UnitSprite());
    flat.AddComponent<SpriteRepeater>();
    EXPECT_EQ(flat.GetChildCount(), 0u);
    EXPECT_TRUE(log.Contains("'Flat' has no height", engine::LogLevel::WARNING));
}

TEST_F(EffectTests, CameraWidthFixerKeepsTheWidthAndLogsOnlyChanges) {
    engine::testing::TestWorld world;
    engine::Screen::SetSize(1080, 1920);
    engine::Camera* camera = world->CreateObject("Camera").AddComponent<engine::Camera>();
    world->CreateObject("Fixer").AddComponent<CameraWidthFixer>();
    engine::ScopedLogCapture log;
    world.Step(3);
    // 3.75 * 1920 / 1080 is about 6.667. Multiplied by width over height this gives 3.75 again,
    // whatever the screen's shape, and that is how the width is kept.
    EXPECT_NEAR(camera->m_orthographicSize, 3.75f * 1920.0f / 1080.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("Width: 1080 Height: 1920"));
    // Three frames ran at one screen size, so only the first of them may log.
    EXPECT_EQ(log.Count(engine::LogLevel::INFO), 1);
    // The screen size is static and outlives this world; it is set to 1280 by 720 so that the
    // portrait size does not reach later tests.
    engine::Screen::SetSize(1280, 720);
}

TEST_F(EffectTests, SliderValueFormats) {
    struct Case {
        const char* m_format;
        float m_value;
        const char* m_text;
    };
    // Covers a pattern, an "F" form inside other text, rounding to no decimals (2.6 becomes 3),
    // the shortest form, and a format without a placeholder, which comes back unchanged.
    const Case k_cases[] = {{"{0:0.0}", 2.0f, "2.0"}, {"{0:0.00}", 0.5f, "0.50"}, {"Vol {0:F1}%", 12.34f, "Vol 12.3%"},
                            {"{0:0}", 2.6f, "3"},     {"{0}", 1.5f, "1.5"},      {"no value", 3.0f, "no value"}};
    for (const Case& c : k_cases) EXPECT_EQ(UISliderValueText::Format(c.m_format, c.m_value), c.m_text) << c.m_format;
}

TEST_F(EffectTests, SliderCompanionsShowAndStoreTheValue) {
    engine::testing::TestWorld world;
    // Stored before the companion exists, because the companion reads the preference when it is
    // created.
    world->GetPreferences().SetFloat("music", 0.25f);
    engine::SceneObject& object = world->CreateObject("Slider", nullptr, true);
    engine::Slider* slider = object.AddComponent<engine::Slider>();
    engine::Text* label = world->CreateObject("Label", &object, true).AddComponent<engine::Text>();
    UISliderValuePreferences* stored = new UISliderValuePreferences();
    stored->m_preferencesKey = "music";
    object.AddComponent(std::unique_ptr<engine::Component>(stored));
    UISliderValueText* shown = new UISliderValueText();
    shown->m_text = label;
    // Added after the preferences companion, so the slider already stands at 0.25 when the label
    // is first written.
    object.AddComponent(std::unique_ptr<engine::Component>(shown));
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f) << "restored from the preferences";
    // 0.25 is exact in binary and lies halfway between two one-decimal values; the tie goes to the
    // even digit, giving 0.2. In the same way 0.75 below becomes 0.8.
    EXPECT_EQ(label->GetText(), "0.2");
    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(world->GetPreferences().GetFloat("music"), 0.75f);
    EXPECT_EQ(label->GetText(), "0.8");

    engine::SceneObject& unkeyed = world->CreateObject("Unkeyed", nullptr, true);
    unkeyed.AddComponent<engine::Slider>()->SetValue(0.5f);
    unkeyed.AddComponent<UISliderValuePreferences>();
    EXPECT_FALSE(world->GetPreferences().HasKey(""));
}

TEST_F(EffectTests, OverlaySwitcherFollowsThePageAndCopesWithNoPages) {
    engine::testing::TestWorld world;
    engine::Screen::SetSize(400, 300);
    engine::SceneObject& view = world->CreateObject("View", nullptr, true);
    engine::SceneObject& content = world->CreateObject("Content", &view, true);
    engine::ScrollRect* scroll = new engine::ScrollRect();
    scroll->m_content = &content;
    view.AddComponent(std::unique_ptr<engine::Component>(scroll));
    HorizontalScrollSnap* snap = view.AddComponent<HorizontalScrollSnap>();
    engine::Image* overlay = world->CreateObject("Overlay", nullptr, true).AddComponent<engine::Image>();
    UIOverlayBackgroundSwitcher* switcher = world->CreateObject("Switcher").AddComponent<UIOverlayBackgroundSwitcher>();
    switcher->m_horizontalScrollSnap = snap;
    switcher->m_overlayImage = overlay;

    engine::ScopedLogCapture log;
    EXPECT_EQ(snap->GetPageCount(), 0);
    EXPECT_EQ(snap->GetCurrentPage(), 0);
    switcher->SetOverlay();
    EXPECT_EQ(overlay->GetSprite(), nullptr);
    // With no sprites, page 0 has no entry to take, so the switcher warns and leaves the image as
    // it was.
    EXPECT_TRUE(log.Contains("has no sprite for page 0", engine::LogLevel::WARNING));

    // The cast is to a reference, so an object without a RectTransform would throw here instead of
    // giving null.
    dynamic_cast<engine::RectTransform&>(view.GetTransform()).SetSizeDelta({100.0f, 100.0f});
    // The content is three times as wide as the view, which gives each of the three pages the full
    // width of 100.
    dynamic_cast<engine::RectTransform&>(content.GetTransform()).SetSizeDelta({300.0f, 100.0f});
    for (int i = 0; i < 3; ++i) world->CreateObject("Page", &content, true);
    // Three separate sprite objects, so that the pointer comparison at the end can tell which page
    // was used.
    switcher->m_overlaySprites = {UnitSprite(), UnitSprite(), UnitSprite()};
    snap->GoToScreen(2);
    // Gives the scroll time to arrive before the current page is read.
    world.Step(120);
    EXPECT_EQ(snap->GetCurrentPage(), 2);
    switcher->SetOverlay();
    EXPECT_EQ(overlay->GetSprite(), switcher->m_overlaySprites[2]);
    engine::Screen::SetSize(1280, 720);
}

} // namespace
} // namespace game::testing
