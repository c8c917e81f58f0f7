// The hair filters: an archived customer's hair on the face (back hair dropped, front hair
// layered, saved accessories kept where something still holds them), placed and scaled with
// the face and gone with the filter; the forehead roots of FaceHair along the jaw curve.

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterHair.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/tests/TestFaces.h"
#include "character/CharacterInstall.h"
#include "character/attachments/PlacedObjects.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/RuntimeFileUtils.h"
#include "hair/HairInstall.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// A root of the archive's hair record: its hair index, strand type (0 front, 1 back), depth and
// whether it still has a strand.
std::string RootRecord(int in_index, int in_type, float in_z, bool in_strand) {
    const std::string strand = in_strand ? R"(, "Strand": {"Segments": [{"Length": 1.0, "Angle": 270}, {"Length": 1.0, "Angle": 270},
        {"Length": 0.0, "Angle": 270}]})" : "";
    return "\"" + std::to_string(in_index) + "\": {\"Name\": \"R" + std::to_string(in_index) + "\", \"PosX\": " +
           std::to_string(in_index * 0.1f) + ", \"PosZ\": " + std::to_string(in_z) + ", \"RotW\": 1, \"HairIndex\": " +
           std::to_string(in_index) + ", \"StrandType\": " + std::to_string(in_type) + ", \"Length\": 2, \"MaxLength\": 14" + strand + "}";
}

std::string Accessory(const char* in_name, const char* in_type, const std::string& in_where) {
    return std::string("{\"name\": \"") + in_name + "\", \"attachmentType\": \"" + in_type + "\", " + in_where +
           ", \"positionOffset\": [1, 2, 0], \"scaleOffset\": [2, 2, 1]}";
}

class HairFilterTests : public ::testing::Test {
protected:
    void SetUp() override {
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Prefabs/Hair/HairRoot.json",
                          R"({"name": "HairRoot", "components": [{"type": "HairRoot"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}]})");
        m_world.WriteData("Prefabs/Accessories/Accessory.json", R"({"name": "Accessory", "components": [{"type": "Accessory"}]})");
        m_world.WriteData("Metadata/AccessoryBank.json",
                          R"([{"sprite": "Bow"}, {"sprite": "Clip"}, {"sprite": "Lost"}, {"sprite": "Pin"}, {"sprite": "Odd"}])");
        m_world.WriteData("Scenes/Selfie.json", R"({"objects": [{"name": "Director", "components": [{"type": "HairTestDirector"}]}]})");
        RegisterFrameworkComponents(m_world->GetComponentRegistry());
        InstallCharacter(m_world.GetWorld());
        InstallHair(m_world.GetWorld());
        GlobalDirector::GetInstance();
        m_world.Step();
        ASSERT_TRUE(m_world->LoadSceneNow("Selfie"));
        for (int i = 0; i < 10; ++i) {
            m_world.Step();
            if (LocalDirector::GetInstance() != nullptr && LocalDirector::GetInstance()->IsReady()) break;
        }
    }

    // Archive0: a front root at depth 0.1 (index 3), one at 0.3 (index 12), a back root (index 20)
    // and a bare front root (index 5); accessories on the head, on strand 12, on the back strand,
    // on a missing strand, not in the bank and on no known holder.
    void WriteArchive() {
        const std::string hair = "{\"Roots\": {" + RootRecord(3, 0, 0.1f, true) + ", " + RootRecord(12, 0, 0.3f, true) + ", " +
                                 RootRecord(20, 1, 0.2f, true) + ", " + RootRecord(5, 0, 0.0f, false) + "}}";
        const std::string accessories = "[" + Accessory("Bow", "BONE", R"("boneName": "head")") + ", " +
                                        Accessory("Clip", "HAIR", R"("strandIndex": 12, "strandLength": 1.0)") + ", " +
                                        Accessory("Lost", "HAIR", R"("strandIndex": 20)") + ", " +
                                        Accessory("Pin", "HAIR", R"("strandIndex": 7)") + ", " +
                                        Accessory("Gone", "BONE", R"("boneName": "head")") + ", " +
                                        Accessory("Odd", "BONE", R"("boneName": "neck")") + "]";
        const std::string record = R"({"Char": "SEAMORA", "Name": "Archive0", "Type": "ARCHIVED", "HairData": )" + hair +
                                   R"(, "AttachmentsData": {"accessories": )" + accessories + R"(, "stickers": []}})";
        ASSERT_TRUE(RuntimeFileUtils::SaveToFile(record, "Archive0.json", FileLocation::PERSISTENT));
    }

    // The template's shape: the filter, its hair attachment at the head top with the head under
    // it, and two eye sprites.
    FilterHair& MakeFilter(int in_archiveIndex) {
        engine::SceneObject& root = m_world->CreateObject("Hair1");
        auto* filter = root.AddComponent<FilterHair>();
        engine::SceneObject& hair = m_world->CreateObject("Hair", &root);
        m_attachment = hair.AddComponent<FilterAttachment>();
        m_attachment->location = FilterAttachment::Location::TOP;
        m_attachment->offset = {0.0f, 0.25f};
        m_head = m_world->CreateObject("Head", &hair).AddComponent<HairHead>();
        filter->m_archiveIndex = in_archiveIndex;
        filter->m_hairHead = m_head;
        filter->m_hairAttachment = m_attachment;
        filter->m_eyeLeft = m_world->CreateObject("EyeLeft", &root).AddComponent<FilterAttachment>();
        filter->m_eyeRight = m_world->CreateObject("EyeRight", &root).AddComponent<FilterAttachment>();
        return *filter;
    }

    HairRoot* RootWithIndex(int in_index) {
        for (const engine::Ref<HairRoot>& ref : m_head->GetRoots()) {
            if (ref.Get() != nullptr && ref->HairIndex == in_index) return ref.Get();
        }
        return nullptr;
    }

    engine::SceneObject* AccessoryObject(const std::string& in_name) {
        for (game::Accessory* accessory : m_world->FindComponents<game::Accessory>(true)) {
            if (accessory->Name == in_name) return &accessory->GetObject();
        }
        return nullptr;
    }

    engine::ScopedLogCapture m_log;
    engine::testing::TestWorld m_world{0.02};
    FilterAttachment* m_attachment = nullptr;
    HairHead* m_head = nullptr;
};

TEST_F(HairFilterTests, ArchivedHairDropsTheBackAndKeepsTheAccessoriesThatStillHaveAHolder) {
    WriteArchive();
    FilterHair& filter = MakeFilter(0);
    filter.Initialize();
    const FilterHairController* controller = filter.GetHairController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetCharacter(), nullptr);
    EXPECT_FALSE(filter.GetObject().IsActiveSelf());  // nothing shows before a face

    ASSERT_NE(RootWithIndex(20), nullptr);
    EXPECT_EQ(RootWithIndex(20)->GetStrand(), nullptr);  // back hair would hide the face
    // The deeper front root first: sorting 50, then 51; depth by hair index (0 past the fringe).
    HairRoot* deep = RootWithIndex(12);
    HairRoot* near = RootWithIndex(3);
    ASSERT_TRUE(deep != nullptr && near != nullptr && deep->GetStrand() != nullptr);
    ASSERT_TRUE(deep->GetRenderer() != nullptr && near->GetRenderer() != nullptr);
    EXPECT_EQ(deep->GetRenderer()->m_sortingOrder, 50);
    EXPECT_EQ(near->GetRenderer()->m_sortingOrder, 51);
    EXPECT_FLOAT_EQ(deep->GetTransform().GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(near->GetTransform().GetPosition().z, 0.6f);

    // The bow on the head and the clip on strand 12; the rest have nothing to hold them.
    EXPECT_EQ(controller->GetAccessoryCount(), 2u);
    ASSERT_NE(AccessoryObject("Bow"), nullptr);
    ASSERT_NE(AccessoryObject("Clip"), nullptr);
    EXPECT_FALSE(AccessoryObject("Bow")->IsActiveSelf());  // shown with the filter
    filter.Activate();
    EXPECT_TRUE(AccessoryObject("Bow")->IsActiveSelf());
    EXPECT_TRUE(m_log.Contains("FilterHairController::InitializeAccessories", engine::LogLevel::WARNING));
    filter.Kill();
}

TEST_F(HairFilterTests, TheHairFollowsTheFaceAndGoesWithTheFilter) {
    WriteArchive();
    FilterHair& filter = MakeFilter(0);
    filter.Initialize();
    filter.Activate();
    struct Case {
        float m_zoom;
    };
    for (const Case c : {Case{1.0f}, Case{2.0f}}) {
        FaceMesh mesh;
        testing::MeshOf(mesh, 1);
        const glm::mat4 matrix = glm::scale(glm::mat4(1.0f), glm::vec3(c.m_zoom, c.m_zoom, 1.0f));
        filter.Render(mesh, matrix);
        const FaceInfo info = FaceInfo::FromMesh(mesh);
        const glm::vec2 top = (info.headTop + glm::vec2(0.0f, 0.25f * info.height)) * c.m_zoom;
        EXPECT_NEAR(m_attachment->GetTransform().GetPosition().x, top.x, 1e-3f) << c.m_zoom;
        EXPECT_NEAR(m_attachment->GetTransform().GetPosition().y, top.y, 1e-3f) << c.m_zoom;
        const glm::vec3 scale = filter.GetTransform().GetLocalScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y);
        EXPECT_NEAR(scale.x, std::min(info.width * c.m_zoom / 11.3f, info.height * c.m_zoom / 13.0f), 0.05f * scale.x) << c.m_zoom;
    }
    // Another filter chosen: the hair and its accessories go.
    filter.Deactivate();
    EXPECT_FALSE(filter.GetObject().IsActiveSelf());
    ASSERT_NE(AccessoryObject("Bow"), nullptr);
    EXPECT_FALSE(AccessoryObject("Bow")->IsActiveSelf());
    filter.Kill();
}

TEST_F(HairFilterTests, AMissingArchiveShowsNoHair) {
    FilterHair& filter = MakeFilter(4);
    filter.Initialize();
    ASSERT_NE(filter.GetHairController(), nullptr);
    EXPECT_EQ(filter.GetHairController()->GetCharacter(), nullptr);
    EXPECT_TRUE(m_head->GetRoots().empty());
    EXPECT_TRUE(m_log.Contains("FilterHairController::SetUp", engine::LogLevel::WARNING));
    FaceMesh mesh;
    testing::MeshOf(mesh, 1);
    filter.Activate();
    filter.Render(mesh, glm::mat4(1.0f));  // nothing to place, nothing breaks
}

TEST(FaceHairTests, RootsFollowTheForeheadCurveBetweenTheJawEnds) {
    engine::testing::TestWorld world;
    engine::SceneObject& object = world->CreateObject("FaceHair");
    auto* hair = object.AddComponent<FaceHair>();
    for (int i = 0; i < 3; ++i) hair->m_roots.emplace_back(world->CreateObject("Root", &object).AddComponent<HairRoot>());
    std::vector<glm::vec3> v(68, glm::vec3(0.0f));
    v[0] = {-3, 0, 0};
    v[16] = {3, 0, 0};
    v[8] = {0, -4, 0};
    v[27] = {0, 0, 0};
    v[28] = {0, -1, 0};
    hair->UpdateHair(v, glm::mat4(1.0f));
    // w = 6, h = 4, up (0, 1), lift h / 0.8 = 5: the ends on the jaw, the middle 3.75 higher.
    const glm::vec3 offset = hair->m_offset;
    EXPECT_EQ(hair->m_roots[0]->GetTransform().GetPosition(), glm::vec3(-3, 0, 0) + offset);
    EXPECT_EQ(hair->m_roots[1]->GetTransform().GetPosition(), glm::vec3(0, 3.75f, 0) + offset);
    EXPECT_EQ(hair->m_roots[2]->GetTransform().GetPosition(), glm::vec3(3, 0, 0) + offset);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(1.0f, 0.5f, 1.0f));
    // Turned: the nose is much nearer one jaw end, and up leans the other way.
    v[27] = {2, 0, 0};
    v[28] = {1.5f, -1, 0};
    v[8] = {2, -4, 0};
    hair->UpdateHair(v, glm::mat4(1.0f));
    EXPECT_LT(hair->m_roots[1]->GetTransform().GetPosition().x, offset.x);
}

} // namespace
} // namespace game
