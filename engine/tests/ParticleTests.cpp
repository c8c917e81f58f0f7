/*
 * Checks particle emission, bursts, limits and meshing, then the loading of effects and colliders
 * from a JSON template. Most tests build a system with Make and advance it by hand through Run or
 * Simulate, not by stepping the world, so the particle counts follow from rate, lifetime and
 * simulated time. Settings are changed after Make returns, when the system is already playing;
 * tests that need exact particles stop it first and call Emit. The template test instead
 * instantiates a prefab and reads the fields back from its components.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class ParticleTests : public ::testing::Test {
protected:
    // Ten particles a second, each living exactly one second, settle at about ten alive. The
    // counts expected in the tests build on this.
    ParticleSystem& Make(SceneObject* in_parent = nullptr) {
        SceneObject& object = m_test->CreateObject("Sparkles", in_parent);
        auto* system = object.AddComponent<ParticleSystem>();
        system->m_startLifetime = {1.0f, 1.0f};
        system->m_rateOverTime = 10.0f;
        return *system;
    }
    static void Run(ParticleSystem& io_system, float in_seconds) {
        // Fixed steps of 0.05 s make the runs repeatable. The small margin stops rounding in the
        // summed time from adding a step: 0.5 s is meant to take 10 steps, not 11.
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
    // Births and deaths can fall on the same step, so the count may be one off.
    EXPECT_NEAR(system.GetParticleCount(), 10, 1) << "as many born as die";
    system.SetEmissionEnabled(false);
    Run(system, 0.5f);
    EXPECT_GT(system.GetParticleCount(), 0) << "alive ones fly on";
    // Together with the run before, 1.05 s have passed since emission stopped, just over one
    // lifetime, so the last particle has died. The system itself still counts as playing.
    Run(system, 0.55f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTests, BurstsFireOncePerCycleAndPass) {
    ParticleSystem& system = Make();
    system.m_rateOverTime = 0.0f;
    system.m_duration = 2.0f;
    // A lifetime of 5 s outlasts the 2.55 s simulated here, so the count only grows and shows each
    // burst as a step of 30.
    system.m_startLifetime = {5.0f, 5.0f};
    // The burst starts at 0.5 s with 30 particles and fires twice, 0.25 s apart, so at 0.5 and
    // 0.75 s of each 2 s pass. The runs below end at 0.45, 0.55, 0.8, 1.8 and 2.55 s; the last one
    // takes in the next pass's burst at 2.5 s.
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
    // Two seconds is twice the lifetime, so the particles would all be gone if pausing did not
    // stop their ageing.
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
    // With false as the second argument only the parent is switched on; the child keeps the off
    // state it got from the call before.
    parent.SetEmissionEnabled(true, false);
    EXPECT_FALSE(child.IsEmissionEnabled());
    EXPECT_TRUE(parent.IsEmissionEnabled());
}

TEST_F(ParticleTests, MeshesOneQuadPerParticleFadingOverLife) {
    ParticleSystem& system = Make();
    // Stopping and clearing leaves exactly the two particles emitted below. With no speed and a
    // point shape they stay where they are born, so the mesh can be predicted.
    system.Stop(true, true);
    system.m_startSpeed = {0.0f, 0.0f};
    system.m_startSize = {2.0f, 2.0f};
    system.m_shape = ParticleShape::POINT;
    // Alpha falls from 1 to 0 over the lifetime. After 0.5 s of a 1 s life it is 0.5, the value
    // checked on the first vertex.
    system.m_colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    system.Emit(2);
    system.Simulate(0.5f);
    Camera& camera = *m_test->CreateObject("Camera").AddComponent<Camera>();
    DrawList list;
    system.Collect(list, camera);
    // Two particles with four corners each give 8 vertices. This has to be an ASSERT, because the
    // checks after it index into the list.
    ASSERT_EQ(list.GetVertices().size(), 8u);
    EXPECT_NEAR(list.GetVertices()[0].m_colour.a, 0.5f, 1e-4f);
    // Vertices 0 and 2 lie one particle width apart in x, which is the start size of 2.
    EXPECT_NEAR(list.GetVertices()[2].m_position.x - list.GetVertices()[0].m_position.x, 2.0f, 1e-4f);
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

// Templates declare the effects and colliders with their fields.
TEST(EffectTemplateTests, TemplatesDeclareEffectsAndColliders) {
    TestWorld test;
    // Enums are written by name, vectors as arrays, and value ranges and bursts as nested objects.
    // Some components give no fields, or only a few, and must still load.
    test.WriteData("Prefabs/Shower.json", R"({"name": "Shower", "layer": 4, "components": [
        {"type": "ParticleSystem", "m_maxParticles": 300, "m_startSpeed": {"m_min": 1, "m_max": 2}, "m_shape": "BOX",
         "m_bursts": [{"m_time": 0.5, "m_count": 7}], "m_colorOverLifetime": [{"m_time": 1, "m_colour": [1, 1, 1, 0]}],
         "m_sheetTiles": [2, 2], "m_sortingOrder": 5},
        {"type": "TrailRenderer", "m_time": 0.3, "m_startColor": [1, 0.5, 0.8, 1]},
        {"type": "CircleCollider2D", "m_radius": 0.1, "m_isTrigger": true},
        {"type": "PolygonCollider2D", "m_points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "CapsuleCollider2D", "m_direction": "HORIZONTAL"},
        {"type": "QuadCollider", "m_size": [2, 3]}, {"type": "MeshCollider"}, {"type": "BoxCollider2D"}]})");
    SceneObject* shower = test->Instantiate("Prefabs/Shower");
    ASSERT_NE(shower, nullptr);
    const ParticleSystem* system = shower->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->m_maxParticles, 300);
    EXPECT_EQ(system->m_startSpeed.m_max, 2.0f);
    EXPECT_EQ(system->m_shape, ParticleShape::BOX);
    ASSERT_EQ(system->m_bursts.size(), 1u);
    EXPECT_EQ(system->m_bursts[0].m_count, 7);
    EXPECT_EQ(system->m_sheetTiles, glm::ivec2(2, 2));
    EXPECT_EQ(system->m_sortingOrder, 5);
    EXPECT_FLOAT_EQ(shower->GetComponent<TrailRenderer>()->m_startColor.g, 0.5f);
    EXPECT_TRUE(shower->GetComponent<CircleCollider2D>()->m_isTrigger);
    EXPECT_EQ(shower->GetComponent<PolygonCollider2D>()->m_points.size(), 3u);
    EXPECT_EQ(shower->GetComponent<CapsuleCollider2D>()->m_direction, CapsuleDirection::HORIZONTAL);
    EXPECT_EQ(shower->GetComponent<QuadCollider>()->m_size, glm::vec2(2.0f, 3.0f));
    EXPECT_NE(shower->GetComponent<MeshCollider>(), nullptr);
    // The point lies inside the circle of radius 0.1 around the object, and the mask admits only
    // layer 4, so a hit also shows that the template's layer was applied.
    EXPECT_EQ(test->GetPhysics().OverlapPoint({0.05f, 0.0f}, Physics::MaskOf(4))->GetObject().GetName(), "Shower");
}

} // namespace
} // namespace engine::testing
