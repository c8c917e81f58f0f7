/*
 * Checks that Camera::GetMain picks an enabled camera tagged MainCamera first, otherwise an
 * enabled one in tree order, and null when there is none, as cameras are tagged, disabled,
 * deactivated and destroyed.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CameraTests, MainCameraFollowsCamerasAsTheyComeAndGo) {
    testing::TestWorld test;
    EXPECT_EQ(Camera::GetMain(), nullptr);
    SceneObject& firstObject = test->CreateObject("First");
    Camera* first = firstObject.AddComponent<Camera>();
    Camera* second = test->CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::GetMain(), first) << "the first enabled camera in tree order";

    second->GetObject().SetTag("MainCamera");  // a tag change alone is seen at once
    EXPECT_EQ(Camera::GetMain(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::GetMain(), first);
    second->SetEnabled(true);
    EXPECT_EQ(Camera::GetMain(), second);

    firstObject.SetActive(false);
    second->GetObject().SetTag("Untagged");
    EXPECT_EQ(Camera::GetMain(), second) << "an inactive object's camera is not enabled";
    // The destroyed camera is gone after the step; the first is still inactive, so none is left.
    test->Destroy(second->GetObject());
    test.Step();
    EXPECT_EQ(Camera::GetMain(), nullptr);
    firstObject.SetActive(true);
    EXPECT_EQ(Camera::GetMain(), first);

    // Both camera pointers belong to the old world and must not be used after this.
    test.Restart();  // a new World has its own cameras
    EXPECT_EQ(Camera::GetMain(), nullptr);
}

} // namespace
} // namespace engine
