/*
 * Runs the physics queries against small scenes with answers worked out by hand: point and circle
 * overlap, rays from the screen, in the plane and in space, texture coordinates, trigger calls and
 * layer names. The scene tests build their objects through the fixture's Add and then ask the
 * world's physics through GetPhysics. Queries are made straight after objects are added, moved or
 * disabled, with no step in between, so they have to see the current state. Only the trigger test
 * steps the world, once for each move of the falling object.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class PhysicsTests : public ::testing::Test {
protected:
    // Position and layer are set before the component is attached, so a collider joins an object
    // that is already in place. The reference does not own the component; it is for use within the
    // test that made it.
    template <class T> T& Add(const char* in_name, glm::vec3 in_position, int in_layer = 0) {
        SceneObject& object = m_test->CreateObject(in_name);
        object.GetTransform().SetLocalPosition(in_position);
        object.SetLayer(in_layer);
        return *object.AddComponent<T>();
    }
    Physics& GetPhysics() { return m_test->GetPhysics(); }
    // gtest builds a new fixture for each test, so objects from one test cannot be hit by the
    // queries of another. The arrow reaches the world inside; Step and WriteData are called on the
    // TestWorld itself.
    TestWorld m_test;
};

TEST_F(PhysicsTests, PointAndCircleQueriesFollowEachShape) {
    BoxCollider2D& box = Add<BoxCollider2D>("Box", {0, 0, 0});
    box.m_size = {2.0f, 1.0f};
    // The turn swaps the half extents 1 and 0.5, so the box covers x -0.5..0.5 and y -1..1. A
    // query that ignored rotation would get both box cases the wrong way round.
    box.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // now 1 wide, 2 high
    Add<CircleCollider2D>("Circle", {5, 0, 0}).m_radius = 1.0f;
    CapsuleCollider2D& capsule = Add<CapsuleCollider2D>("Capsule", {10, 0, 0});
    // The round ends have radius 0.5 and centres at y -1 and 1. The point (10.45, 1.4) is 0.45 and
    // 0.4 away from the upper centre, about 0.6 in all, so it misses although it lies within the 1
    // by 3 bounds.
    capsule.m_size = {1.0f, 3.0f};
    PolygonCollider2D& ell = Add<PolygonCollider2D>("Ell", {20, 0, 0});
    // Points are relative to the object, so the world point (21.5, 1.5) is (1.5, 1.5) here: within
    // the bounds of the shape but in its missing corner.
    ell.m_points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // concave
    struct Case { glm::vec2 m_point; const char* m_hit; };
    const Case k_cases[] = {
        {{0.0f, 0.9f}, "Box"}, {{0.9f, 0.0f}, nullptr},          // turned: tall, narrow
        {{5.7f, 0.7f}, "Circle"}, {{5.8f, 0.8f}, nullptr},
        {{10.0f, 1.4f}, "Capsule"}, {{10.45f, 1.4f}, nullptr},    // the round end
        {{20.5f, 1.5f}, "Ell"}, {{21.5f, 1.5f}, nullptr},         // inside the notch is outside
    };
    for (const Case& c : k_cases) {
        const Collider* hit = GetPhysics().OverlapPoint(c.m_point);
        // A miss becomes an empty string on both sides, so a null collider is not dereferenced and
        // a wrong miss shows up as a failed comparison.
        EXPECT_EQ(hit != nullptr ? hit->GetObject().GetName() : "", c.m_hit != nullptr ? c.m_hit : "") << c.m_point.x << "," << c.m_point.y;
    }
    // The circle ends at x = 6, which leaves a gap of 0.5 to the query centre: a radius of 0.6
    // bridges it and 0.4 does not.
    EXPECT_EQ(GetPhysics().OverlapCircle({6.5f, 0.0f}, 0.6f)->GetObject().GetName(), "Circle");
    EXPECT_EQ(GetPhysics().OverlapCircle({6.5f, 0.0f}, 0.4f), nullptr);

    box.SetEnabled(false);
    EXPECT_EQ(GetPhysics().OverlapPoint({0.0f, 0.9f}), nullptr) << "a disabled collider is not there";
    box.SetEnabled(true);
    // The box now covers y 2..4. Its old place ended at y = 1, so a hit at 3.9 needs the new
    // transform, with no step run since the move.
    box.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(GetPhysics().OverlapPoint({0.0f, 3.9f}), &box) << "moved within the frame";
}

TEST_F(PhysicsTests, RayHitsTheNearerColliderOnTheAskedLayers) {
    // With a 200 by 200 screen the pixel (100, 100) is the centre, so the ray runs straight along
    // z through all three boxes.
    Screen::SetSize(200, 200);
    Camera& camera = Add<Camera>("Camera", {0, 0, -10});
    // The far box is added before the near one, so returning the first match in creation order
    // would fail.
    Add<BoxCollider2D>("Far", {0, 0, 5}, 8);
    Add<BoxCollider2D>("Near", {0, 0, 2}, 8);
    Add<BoxCollider2D>("Other", {0, 0, 1}, 9);
    RaycastHit hit;
    ASSERT_TRUE(GetPhysics().RaycastFromScreen(camera, {100, 100}, 1000.0f, Physics::MaskOf(8), hit));
    EXPECT_EQ(hit.m_object->GetName(), "Near");
    // The distance counts from the camera at z -10 to the box plane at z 2.
    EXPECT_NEAR(hit.m_distance, 12.0f, 1e-3f);
    EXPECT_NEAR(hit.m_normal.z, -1.0f, 1e-4f) << "facing the ray";
    ASSERT_TRUE(GetPhysics().RaycastFromScreen(camera, {100, 100}, 1000.0f, Physics::k_allLayers, hit));
    EXPECT_EQ(hit.m_object->GetName(), "Other");
    // The nearest box on any layer is at z 1, which is 11 units away and out of reach of a ray of
    // length 5.
    EXPECT_FALSE(GetPhysics().RaycastFromScreen(camera, {100, 100}, 5.0f, Physics::k_allLayers, hit)) << "too short";
    std::vector<RaycastHit> hits;
    // The return value is the number of hits, and the list is ordered by distance: the near box
    // comes first although it was added second.
    EXPECT_EQ(GetPhysics().RaycastAll({0, 0, -10}, {0, 0, 1}, 1000.0f, Physics::MaskOf(8), hits), 2);
    EXPECT_EQ(hits[0].m_object->GetName(), "Near");
}

TEST_F(PhysicsTests, RaysInThePlaneHitTheNearestOutline) {
    Add<CircleCollider2D>("Ball", {5, 0, 0}).m_radius = 1.0f;
    BoxCollider2D& wall = Add<BoxCollider2D>("Wall", {10, 0, 0}, 3);
    // The wall covers x 9..11 and y -5..5, so a ray from the left meets it after 9 units, and one
    // falling from y 20 after 15.
    wall.m_size = {2.0f, 10.0f};
    struct Case { glm::vec2 m_from, m_direction; uint32_t m_mask; const char* m_hit; float m_distance; glm::vec2 m_normal; };
    // The second case passes a direction of length 2 and still expects 9, so distances are in
    // world units and not in multiples of the direction.
    const Case k_cases[] = {
        {{0, 0}, {1, 0}, Physics::k_allLayers, "Ball", 4.0f, {-1, 0}},
        {{0, 3}, {2, 0}, Physics::k_allLayers, "Wall", 9.0f, {-1, 0}},       // above the ball
        {{0, 0}, {1, 0}, Physics::MaskOf(3), "Wall", 9.0f, {-1, 0}},         // the ball is on another layer
        {{10, 20}, {0, -1}, Physics::k_allLayers, "Wall", 15.0f, {0, 1}},
        {{0, 0}, {-1, 0}, Physics::k_allLayers, nullptr, 0.0f, {0, 0}},
    };
    for (const Case& c : k_cases) {
        RaycastHit hit;
        const bool found = GetPhysics().Raycast2D(c.m_from, c.m_direction, 100.0f, c.m_mask, hit);
        ASSERT_EQ(found, c.m_hit != nullptr) << c.m_from.x << "," << c.m_from.y;
        // After an expected miss there is nothing in the hit record to compare.
        if (!found) continue;
        EXPECT_EQ(hit.m_object->GetName(), c.m_hit);
        EXPECT_NEAR(hit.m_distance, c.m_distance, 1e-4f);
        EXPECT_NEAR(hit.m_normal.x, c.m_normal.x, 1e-4f);
        EXPECT_NEAR(hit.m_normal.y, c.m_normal.y, 1e-4f);
    }
}

TEST_F(PhysicsTests, QuadAndMeshCollidersAnswerTextureCoordinates) {
    // A mesh quad over (-1..1, -1..1) showing the texture's region (0.25..0.75, 0.5..1).
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 positions[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    // The coordinates follow the order of the positions: bottom left, bottom right, top left, top
    // right.
    const glm::vec2 uvs[] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1.0f}, {0.75f, 1.0f}};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    mesh->SetVertices(positions);
    mesh->SetUVs(0, uvs);
    mesh->SetTriangles(indices);
    MeshCollider& meshCollider = Add<MeshCollider>("Nail", {4, 0, 0});
    meshCollider.SetMesh(mesh);
    // Scaling widens the mesh to x 2..6 and y -2..2. The point (5, -1) is then 0.75 across and
    // 0.25 up, which gives u = 0.25 + 0.75 * 0.5 = 0.625 and v = 0.5 + 0.25 * 0.5 = 0.625.
    meshCollider.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    QuadCollider& quad = Add<QuadCollider>("Face", {-4, 0, 0});
    // The quad covers x -5..-3 and y -2..2 and maps the full 0..1 range, so (-4.5, 1) gives (0.5 /
    // 2, 3 / 4) = (0.25, 0.75).
    quad.m_size = {2.0f, 4.0f};
    struct Case { glm::vec2 m_at; const char* m_object; glm::vec2 m_uv; };
    const Case k_cases[] = {
        {{4.0f, 0.0f}, "Nail", {0.5f, 0.75f}},
        {{5.0f, -1.0f}, "Nail", {0.625f, 0.625f}},
        {{-4.0f, 0.0f}, "Face", {0.5f, 0.5f}},
        {{-4.5f, 1.0f}, "Face", {0.25f, 0.75f}},
    };
    for (const Case& c : k_cases) {
        RaycastHit hit;
        ASSERT_TRUE(GetPhysics().Raycast(glm::vec3(c.m_at, -10.0f), {0, 0, 1}, 100.0f, Physics::k_allLayers, hit));
        EXPECT_EQ(hit.m_object->GetName(), c.m_object);
        EXPECT_NEAR(hit.m_textureCoord.x, c.m_uv.x, 1e-4f) << c.m_at.x << "," << c.m_at.y;
        EXPECT_NEAR(hit.m_textureCoord.y, c.m_uv.y, 1e-4f) << c.m_at.x << "," << c.m_at.y;
    }
    // A view asks its own collider only: a quad in front of it is not in the way.
    QuadCollider& cover = Add<QuadCollider>("Cover", {4, 0, -1});
    // At z -1 and 10 units wide, this quad lies between the ray's start and the mesh, so a plain
    // Raycast would meet it first.
    cover.m_size = {10.0f, 10.0f};
    RaycastHit hit;
    ASSERT_TRUE(GetPhysics().RaycastOne(meshCollider, {4.0f, 0.0f, -10.0f}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.m_collider, &meshCollider);
    EXPECT_NEAR(hit.m_textureCoord.y, 0.75f, 1e-4f);
    // Naming the collider directly does not bypass its enabled state.
    meshCollider.SetEnabled(false);
    EXPECT_FALSE(GetPhysics().RaycastOne(meshCollider, {4.0f, 0.0f, -10.0f}, {0, 0, 1}, 100.0f, hit));
}

// Counts trigger calls on its object.
class TriggerLog final : public Component, public ITriggerHandler {
public:
    // Names are appended on each call, so a repeated enter shows up as an extra element.
    void OnTriggerEnter2D(Collider& io_other) override { m_enters.push_back(io_other.GetObject().GetName()); }
    void OnTriggerExit2D(Collider& io_other) override { m_exits.push_back(io_other.GetObject().GetName()); }
    std::vector<std::string> m_enters;
    std::vector<std::string> m_exits;
};

// A drop falls through the head: one enter and one exit, on both objects, in fixed steps.
TEST_F(PhysicsTests, MovingTriggerEntersAndExitsOnce) {
    BoxCollider2D& head = Add<BoxCollider2D>("Head", {0, 0, 0});
    TriggerLog* headLog = head.GetObject().AddComponent<TriggerLog>();
    CircleCollider2D& drop = Add<CircleCollider2D>("Drop", {0, 2, 0});
    drop.m_radius = 0.1f;
    // Only the drop is a trigger, yet the calls are expected on both objects.
    drop.m_isTrigger = true;
    TriggerLog* dropLog = drop.GetObject().AddComponent<TriggerLog>();
    for (int frame = 0; frame < 40; ++frame) {
        // The drop moves from y 2 down to -1.9 in steps of 0.1, and reaches y 0 at frame 20. It
        // overlaps the head by then, so exactly one enter and no exit may have been logged.
        drop.GetTransform().SetLocalPosition({0.0f, 2.0f - 0.1f * static_cast<float>(frame), 0.0f});
        m_test.Step();
        if (frame == 20) {
            EXPECT_EQ(dropLog->m_enters.size(), 1u) << "at the centre of the head";
            EXPECT_TRUE(dropLog->m_exits.empty());
        }
    }
    EXPECT_EQ(dropLog->m_enters, std::vector<std::string>{"Head"});
    EXPECT_EQ(dropLog->m_exits, std::vector<std::string>{"Head"});
    EXPECT_EQ(headLog->m_enters, std::vector<std::string>{"Drop"});
    EXPECT_EQ(headLog->m_exits, std::vector<std::string>{"Drop"});
}

TEST_F(PhysicsTests, LayerNamesComeFromTheEngineSettings) {
    // A layer's number is its index in this list, and empty names still take a place: "Sticker" is
    // the ninth entry, so it is layer 8.
    m_test.WriteData("EngineSettings.json", R"({"layers": ["Default", "", "", "", "", "UI", "", "", "Sticker"]})");
    EXPECT_EQ(GetPhysics().NameToLayer("Sticker"), 8);
    ScopedLogCapture capture;
    EXPECT_EQ(GetPhysics().NameToLayer("Nope"), -1);
    // The -1 of a failed lookup turns into an empty mask, so an unknown name selects no layers.
    EXPECT_EQ(Physics::MaskOf(-1), 0u);
    EXPECT_TRUE(capture.Contains("no layer 'Nope'"));
}

} // namespace
} // namespace engine::testing
