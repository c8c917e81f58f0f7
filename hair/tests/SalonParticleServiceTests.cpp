// The salon's shared particle effects: the per-second burst budget, the one shared position,
// and stopped effects switched off once their particles have died.

#include "hair/salon/SalonParticleService.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/serial/JsonFwd.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/SceneObjectUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace game::testing {
namespace {

using Type = SalonParticleService::ParticleType;

// A minimal scene director whose one job is to register the particle service as a local service,
// so that the fixture can fetch it through LocalDirector::GetInstance().
class ParticleSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "ParticleSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<SalonParticleService>(); }
};

// A scene whose effects template has the ten systems, each living 0.5 s and holding 1000.
class SalonParticleTest : public ::testing::Test {
protected:
    // The component types are registered and the JSON files written before any object is created,
    // so that both are in place when the directors start. Passing false leaves out only the
    // effects template; the rest of the set-up is the same.
    explicit SalonParticleTest(bool in_withTemplate = true) {
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        if (in_withTemplate) {
            std::string children;
            for (const char* name : SalonParticleService::k_systemNames) {
                // A comma goes before each child except the first, since JSON allows no trailing
                // comma.
                if (!children.empty()) children += ",";
                children += std::string(R"({"name": ")") + name +
                            R"(", "components": [{"type": "ParticleSystem", "m_playOnAwake": false, "m_rateOverTime": 50,
                                "m_maxParticles": 1000, "m_startLifetime": {"m_min": 0.5, "m_max": 0.5}}]})";
            }
            // System() looks the effects up as "particles", which is the file's name, not as "x",
            // the name inside the JSON.
            m_world.WriteData("Prefabs/Particles/particles.json", R"({"name": "x", "children": [)" + children + "]}");
        }
        m_world->CreateObject("Director").AddComponent<ParticleSceneDirector>();
        GlobalDirector::GetInstance();
        // The service is fetched only after these frames, once the directors have had time to
        // start.
        m_world.Step(3);
        m_service = LocalDirector::GetInstance()->GetService<SalonParticleService>();
    }

    // Finds a system by using the enum value as an index into k_systemNames, so the two must keep
    // the same order. Nothing is checked for null, so this works only in tests that load the
    // template.
    engine::ParticleSystem& System(Type in_type) {
        engine::SceneObject* effects = SceneObjectUtils::FindChildByName(*m_world->FindObject("particles"),
                                                                         SalonParticleService::k_systemNames[static_cast<int>(in_type)]);
        return *effects->GetComponent<engine::ParticleSystem>();
    }

    engine::ScopedLogCapture m_log;  // first, so that it hears the set-up too
    // Each step is 0.1 s, so Step(10) makes one second and a particle's 0.5 s life lasts about
    // five steps.
    engine::testing::TestWorld m_world{0.1};
    SalonParticleService* m_service = nullptr;
};

TEST_F(SalonParticleTest, BurstsShareFiveHundredASecondAndTheExcessIsDropped) {
    ASSERT_NE(m_service, nullptr);
    EXPECT_FALSE(System(Type::HAIR).GetObject().IsActiveSelf());
    // The budget is shared by all types: 300 of 500 go to HAIR, BUBBLE gets the remaining 200 of
    // its 300, and SHINEY gets none. No step runs before the counts are read, so neither ageing
    // nor the steady rate affects them, and the limit of 1000 per system is never reached.
    m_service->Emit(Type::HAIR, {0, 0, 0}, 300);
    m_service->Emit(Type::BUBBLE, {0, 0, 0}, 300);
    m_service->Emit(Type::SHINEY, {0, 0, 0}, 50);
    EXPECT_EQ(System(Type::HAIR).GetParticleCount(), 300);
    EXPECT_EQ(System(Type::BUBBLE).GetParticleCount(), 200);
    EXPECT_EQ(System(Type::SHINEY).GetParticleCount(), 0);
    EXPECT_TRUE(System(Type::SHINEY).GetObject().IsActiveSelf());  // a burst leaves its system on

    m_world.Step(10);  // the next one-second cycle
    m_service->EmitCoinSparkle({0, 0, 0});
    EXPECT_EQ(System(Type::SHINEYSMALL).GetParticleCount(), 1);
    // The count starts afresh with the cycle, and the 150 particles dropped earlier are not made
    // up for.
    EXPECT_EQ(m_service->GetParticlesThisCycle(), 1);
}

TEST_F(SalonParticleTest, EveryEffectSharesTheLastPositionAsked) {
    m_service->PlayAt(Type::BUBBLE, {1, 2, 0});
    m_service->Emit(Type::HAIR, {5, -1, 0}, 3);
    // Only HAIR was asked to move, yet BUBBLE follows, because the effects hang on one transform.
    EXPECT_EQ(System(Type::BUBBLE).GetObject().GetTransform().GetPosition(), glm::vec3(5, -1, 0));
    EXPECT_EQ(m_service->GetTransform()->GetPosition(), glm::vec3(5, -1, 0));
}

TEST_F(SalonParticleTest, AStoppedEffectGoesOnceItsParticlesHaveDiedAndANeverPlayedOneIsUntouched) {
    // Stopping an effect that never played must not clear its emission flag or switch its object
    // on.
    m_service->Stop(Type::STEAM);
    EXPECT_TRUE(System(Type::STEAM).IsEmissionEnabled());
    EXPECT_FALSE(System(Type::STEAM).GetObject().IsActiveSelf());

    m_service->PlayAt(Type::DRYER, {0, 0, 0});
    m_world.Step(3);
    // About 0.3 s at 50 a second should have given some particles; without them the checks below
    // would prove nothing.
    ASSERT_GT(System(Type::DRYER).GetParticleCount(), 0);
    m_service->Stop(Type::DRYER);
    EXPECT_FALSE(System(Type::DRYER).IsEmissionEnabled());
    m_world.Step(2);
    EXPECT_TRUE(System(Type::DRYER).GetObject().IsActiveSelf());  // its particles still fly
    // That makes 0.8 s since Stop, longer than the 0.5 s life, so even the youngest particle has
    // died and the object can go off.
    m_world.Step(6);
    EXPECT_EQ(System(Type::DRYER).GetParticleCount(), 0);
    EXPECT_FALSE(System(Type::DRYER).GetObject().IsActiveSelf());

    m_service->PlayAt(Type::DRYER, {0, 0, 0});  // and it plays again
    // Playing again has to undo both halves of the stop: the emission flag and the inactive
    // object.
    EXPECT_TRUE(System(Type::DRYER).IsEmissionEnabled());
    EXPECT_TRUE(System(Type::DRYER).GetObject().IsActiveSelf());
}

// The same scene without the effects file. The service still exists, but System() must not be
// called here, as there is nothing for it to find.
class SalonParticleWithoutTemplateTest : public SalonParticleTest {
protected:
    SalonParticleWithoutTemplateTest() : SalonParticleTest(false) {}
};

TEST_F(SalonParticleWithoutTemplateTest, AMissingTemplateIsLoggedOnceAndEveryCallIsHarmless) {
    EXPECT_TRUE(m_log.Contains("no particle effect will show"));
    // The set-up may log other warnings too, so the test compares against this starting count
    // instead of a fixed number.
    const int logged = m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR);
    for (int frame = 0; frame < 3; ++frame) {  // the tools ask every frame: no line each time
        m_service->Emit(Type::HAIR, {0, 0, 0}, 5);
        m_service->PlayAt(Type::SHOWER, {0, 0, 0});
        m_service->Stop(Type::SHOWER);
    }
    EXPECT_EQ(m_log.Count(engine::LogLevel::WARNING) + m_log.Count(engine::LogLevel::ERROR), logged);
    // With no effects there is no shared transform, so callers of GetTransform() must be ready for
    // null.
    EXPECT_EQ(m_service->GetTransform(), nullptr);
}

// Unlike the tests above, this one reads the real effects file from the built data tree and needs
// no world.
TEST(SalonParticleContent, ThePackagedEffectsHoldEverySystem) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
    std::ifstream file(std::string(data) + "/" + SalonParticleService::k_effectsTemplate + ".json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object() check below turns into an ordinary test failure.
    const engine::Json effects = engine::Json::parse(file, nullptr, false);
    ASSERT_TRUE(effects.is_object());
    for (const char* name : SalonParticleService::k_systemNames) {
        const auto& children = effects["children"];
        const auto child = std::find_if(children.begin(), children.end(), [&](const engine::Json& in_c) { return in_c["name"] == name; });
        ASSERT_NE(child, children.end()) << name;
        // The particle system has to be the first component of its child, since only index 0 is
        // looked at.
        EXPECT_EQ((*child)["components"][0]["type"], "ParticleSystem") << name;
        // Effects must wait for the service to start them, so none may play on awake.
        EXPECT_FALSE((*child)["components"][0]["m_playOnAwake"].get<bool>()) << name;
    }
}

} // namespace
} // namespace game::testing
