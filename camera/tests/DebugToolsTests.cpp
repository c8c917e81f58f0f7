// The camera debug display's ring marks and text, and the authoring aid's measure of a
// reference face (with the fake detector).

#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterCharacter.h"
#include "camera/filters/FilterCharacterCreator.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/scene/FaceRecognitionDebugDisplay.h"
#include "camera/service/FaceRecognitionService.h"
#include "camera/tests/FakeLandmarkDetector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks two camera tools without a camera. The debug display gets frame numbers directly, and its
// slot colours and text are read back. The authoring aid gets a reference picture and a fake
// detector through the world's context; Create measures the parts against the face found, and
// Apply places them from that measure. The fake's record is shared with the test, which sets the
// faces to be found and reads what the detector was given.
TEST(DebugDisplayTests, SlotsShowTheRangeFromRenderToCamera) {
    const glm::vec4 black{0, 0, 0, 1}, blue{0.2f, 0.4f, 1.0f, 1.0f}, red{1.0f, 0.2f, 0.2f, 1.0f}, grey{0.5f, 0.5f, 0.5f, 1.0f};
    struct Case {
        int m_camera, m_render;
        std::array<glm::vec4, 4> m_blips;
    };
    engine::testing::TestWorld test;
    // A frame's slot is its number modulo 4. Camera 6 and render 4 give slot 2 blue and slot 0
    // red, with frame 5 between them grey in slot 1 and slot 3 black. Camera 9 and render 7 give
    // slots 1 and 3, and frame 8 wraps to slot 0.
    for (const Case& c : {Case{6, 4, {red, grey, blue, black}},     // slots 0..2 of a ring of 4, in order
                          Case{9, 7, {grey, blue, black, red}}}) {  // wrapping round the ring's end
        auto* display = test->CreateObject("Debug").AddComponent<FaceRecognitionDebugDisplay>();
        display->Initialize(4);
        display->Initialize(8);  // only once
        // An assertion that stops the test, since the loop below indexes four slots.
        ASSERT_EQ(display->GetFrames().size(), 4u);
        FaceMesh mesh;
        display->UpdateDisplay(mesh, c.m_camera, c.m_render, 2);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(display->GetFrames()[i].blip, c.m_blips[i]) << c.m_camera << " slot " << i;
        // The text names the slot and not the frame: camera 9 reads as 1.
        EXPECT_NE(display->GetInfo().find("Camera = " + std::to_string(c.m_camera % 4)), std::string::npos) << display->GetInfo();
        EXPECT_NE(display->GetInfo().find("R.Offset = 2 (2)"), std::string::npos) << display->GetInfo();
        EXPECT_EQ(display->GetInfo().find("Width"), std::string::npos);  // no face for the displayed frame
    }
}

class CreatorTests : public ::testing::Test {
protected:
    void SetUp() override {
        m_record = std::make_shared<testing::FakeDetectorRecord>();
        // Has to be in the context before Create runs, so that the aid's detector is the fake.
        m_test->GetContext().Get<FaceRecognitionDetectorSetting>().m_factory = testing::FakeDetectorFactory(m_record);
        m_root = &m_test->CreateObject("Character");
        m_character = m_root->AddComponent<FilterCharacter>();
        m_creator = m_root->AddComponent<FilterCharacterCreator>();
        auto texture = std::make_shared<engine::Texture>(200, 200);
        auto* reference = m_test->CreateObject("Reference", m_root).AddComponent<engine::SpriteRenderer>();
        reference->SetSprite(engine::Sprite::Create(texture));
        m_creator->m_faceReference = reference;
        m_part = m_test->CreateObject("Ear", m_root).AddComponent<FilterAttachment>();
        m_part->location = FilterAttachment::Location::TOP;
    }

    engine::testing::TestWorld m_test;
    std::shared_ptr<testing::FakeDetectorRecord> m_record;
    engine::SceneObject* m_root = nullptr;
    FilterCharacter* m_character = nullptr;
    FilterCharacterCreator* m_creator = nullptr;
    FilterAttachment* m_part = nullptr;
};

TEST_F(CreatorTests, MeasuredPartsGoBackWhereTheyWere) {
    // The fake fits landmark i at the face's corner + (i, i) pixels: a face that leans, but one.
    m_record->m_faces = {{20.0f, 30.0f, 100.0f, 100.0f}};
    // Set before Create, because this placement is what gets measured. The later move to (5, 5)
    // makes sure that Apply itself brings the part back.
    m_part->GetTransform().SetPosition({0.3f, 0.9f, 0.0f});
    m_creator->Create();
    // The width the fake was handed equals the 200 pixels of the reference texture.
    EXPECT_EQ(m_record->m_width.load(), 200);
    EXPECT_NE(m_character->m_faceWidthReference, 11.3f);  // measured
    EXPECT_GT(m_character->m_faceWidthReference, 0.0f);
    m_part->GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
    m_creator->Apply();
    EXPECT_NEAR(m_part->GetTransform().GetPosition().x, 0.3f, 1e-4f);
    EXPECT_NEAR(m_part->GetTransform().GetPosition().y, 0.9f, 1e-4f);
}

TEST_F(CreatorTests, NoFaceChangesNothing) {
    // The record holds no face in this test. An offset other than zero would reveal a Create that
    // overwrote it without a measurement.
    m_part->offset = {0.1f, 0.2f};
    m_creator->Create();
    m_creator->Apply();
    EXPECT_EQ(m_character->m_faceWidthReference, 11.3f);
    EXPECT_EQ(m_part->offset, glm::vec2(0.1f, 0.2f));
    // The part was never moved, so staying at the origin shows that Apply did not use the preset
    // offset either.
    EXPECT_EQ(m_part->GetTransform().GetPosition(), glm::vec3(0.0f));
}

} // namespace
} // namespace game
