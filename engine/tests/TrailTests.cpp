/*
 * Follows one trail through its life in steps of 0.05 seconds: points laid down by distance moved,
 * fading towards the tail, dying of age once emission stops, then starting again and being cleared
 * by hand.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(TrailTests, DropsPointsByDistanceAndFadesToNothing) {
    TestWorld test(0.05);
    SceneObject& object = test->CreateObject("Wand");
    Camera& camera = *test->CreateObject("Camera").AddComponent<Camera>();
    TrailRenderer* trail = object.AddComponent<TrailRenderer>();
    trail->m_time = 1.0f;
    // Just under 0.1, so two moves of 0.05 pass it despite float rounding. Points fall at x = 0,
    // 0.1 and so on to 0.5: six.
    trail->m_minVertexDistance = 0.099f;
    test.Step();
    for (int i = 1; i <= 10; ++i) {
        object.GetTransform().SetLocalPosition({0.05f * static_cast<float>(i), 0.0f, 0.0f});
        test.Step();
    }
    EXPECT_EQ(trail->GetPositionCount(), 6) << "one point per 0.1 units moved";
    DrawList list;
    trail->Collect(list, camera);
    ASSERT_GE(list.GetVertices().size(), 4u);
    EXPECT_GT(list.GetVertices().back().m_colour.a, list.GetVertices().front().m_colour.a) << "the head is brighter than the tail";

    trail->m_emitting = false;
    // 21 steps make 1.05 seconds, just past m_time, so even the newest point has expired.
    test.Step(21);
    EXPECT_EQ(trail->GetPositionCount(), 0) << "every point outlived its time";
    DrawList empty;
    trail->Collect(empty, camera);
    EXPECT_TRUE(empty.IsEmpty());

    trail->m_emitting = true;
    test.Step();
    EXPECT_EQ(trail->GetPositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->GetPositionCount(), 0);
}

} // namespace
} // namespace engine::testing
