#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class ParticleTests : public ::testing::Test {
protected:
    ParticleSystem& Make(SceneObject* in_parent = nullptr) {
        SceneObject& object = m_test->CreateObject("Sparkles", in_parent);
        auto* system = object.AddComponent<ParticleSystem>();
        system->m_startLifetime = {1.0f, 1.0f};
        system->m_rateOverTime = 10.0f;
        return *system;
    }
    static void Run(ParticleSystem& io_system, float in_seconds) {
        for (float t = 0.0f; t < in_seconds - 1e-4f; t += 0.05f) io_system.Simulate(0.05f);
    }
    TestWorld m_test;
};

TEST_F(ParticleTests, EmitsOverTimeAndExpiresAfterEmissionStops) {
    ParticleSystem& system = Make();
    ASSERT_TRUE(system.IsPlaying()) << "plays on awake";
    Run(system, 0.5f);
    EXPECT_EQ(system.GetParticleCount(), 5);
    Run(system, 1.5f);
    EXPECT_NEAR(system.GetParticleCount(), 10, 1) << "as many born as die";
    system.SetEmissionEnabled(false);
    Run(system, 0.5f);
    EXPECT_GT(system.GetParticleCount(), 0) << "alive ones fly on";
    Run(system, 0.55f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTests, BurstsFireOncePerCycleAndPass) {
    ParticleSystem& system = Make();
    system.m_rateOverTime = 0.0f;
    system.m_duration = 2.0f;
    system.m_startLifetime = {5.0f, 5.0f};
    system.m_bursts = {{0.5f, 30, 2, 0.25f}};
    Run(system, 0.45f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    Run(system, 0.1f);
    EXPECT_EQ(system.GetParticleCount(), 30);
    Run(system, 0.25f);
    EXPECT_EQ(system.GetParticleCount(), 60) << "the second cycle";
    Run(system, 1.0f);
    EXPECT_EQ(system.GetParticleCount(), 60);
    Run(system, 0.75f);
    EXPECT_EQ(system.GetParticleCount(), 90) << "the next pass bursts again";
}

TEST_F(ParticleTests, EmitStopPauseAndTheCap) {
    ParticleSystem& system = Make();
    system.m_maxParticles = 20;
    system.Stop(true, true);
    system.Emit(50, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(system.GetParticleCount(), 20) << "capped, even while stopped";
    system.Pause();
    Run(system, 2.0f);
    EXPECT_EQ(system.GetParticleCount(), 20) << "paused: nothing ages";
    system.Play();
    Run(system, 2.0f);
    EXPECT_NEAR(system.GetParticleCount(), 10, 1) << "the burst died; the rate refilled";
    system.Stop(true, true);
    EXPECT_EQ(system.GetParticleCount(), 0);
    system.Emit(3);
    system.GetObject().SetActive(false);
    EXPECT_EQ(system.GetParticleCount(), 0) << "deactivating clears";
}

TEST_F(ParticleTests, EmissionSwitchesWithChildSystems) {
    ParticleSystem& parent = Make();
    ParticleSystem& child = Make(&parent.GetObject());
    parent.SetEmissionEnabled(false, true);
    EXPECT_FALSE(child.IsEmissionEnabled());
    parent.SetEmissionEnabled(true, false);
    EXPECT_FALSE(child.IsEmissionEnabled());
    EXPECT_TRUE(parent.IsEmissionEnabled());
}

TEST_F(ParticleTests, MeshesOneQuadPerParticleFadingOverLife) {
    ParticleSystem& system = Make();
    system.Stop(true, true);
    system.m_startSpeed = {0.0f, 0.0f};
    system.m_startSize = {2.0f, 2.0f};
    system.m_shape = ParticleShape::POINT;
    system.m_colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    system.Emit(2);
    system.Simulate(0.5f);
    Camera& camera = *m_test->CreateObject("Camera").AddComponent<Camera>();
    DrawList list;
    system.Collect(list, camera);
    ASSERT_EQ(list.GetVertices().size(), 8u);
    EXPECT_NEAR(list.GetVertices()[0].m_colour.a, 0.5f, 1e-4f);
    EXPECT_NEAR(list.GetVertices()[2].m_position.x - list.GetVertices()[0].m_position.x, 2.0f, 1e-4f);
}

} // namespace
} // namespace engine::testing
