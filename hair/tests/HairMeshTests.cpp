// Ribbon meshes: sample counts, rows, UV ends, colours and clippers.

#include "hair/sim/HairFactory.h"
#include "hair/texture/HairTextureSet.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

std::unique_ptr<HairStrand> MakeMeshedStrand(float in_length, std::shared_ptr<HairTextureSet> in_tex = nullptr) {
    auto strand = HairFactory::CreateHairStrand(0, in_length, 14.0f, 2.0f, 1.0f, std::move(in_tex), 3);
    strand->GetContext().m_hasRoot = true;
    strand->InitializeStrandPosition(0.0f);
    strand->UpdateMesh();
    return strand;
}

TEST(HairMeshTests, FiveSamplesPerUnitSegment) {
    struct Case { float m_length; int m_slices; };
    // Pre-root point, 5 samples per unit of length, the tip.
    const Case k_cases[] = {{1.0f, 6}, {8.0f, 41}, {2.5f, 14}};
    for (const Case& c : k_cases) {
        auto strand = MakeMeshedStrand(c.m_length);
        EXPECT_EQ(strand->GetCurrentMeshSlices(), c.m_slices) << c.m_length;
        EXPECT_EQ(static_cast<int>(strand->GetDrawingPoints().size()), c.m_slices + 1);
        EXPECT_EQ(static_cast<int>(strand->GetMeshVertices().size()), (c.m_slices + 1) * 5);
        EXPECT_EQ(static_cast<int>(strand->GetMeshTriangles().size()), c.m_slices * 24);
    }
    auto strand = MakeMeshedStrand(1.0f);
    const std::span<const float> distances = strand->GetDrawingPointDistances();
    EXPECT_FLOAT_EQ(distances[1], 0.0f);
    EXPECT_NEAR(distances[5], 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(distances[6], 1.0f);
}

TEST(HairMeshTests, RowsAreCentredAndFlatAtZeroDepth) {
    auto strand = MakeMeshedStrand(3.0f);
    const std::span<const glm::vec3> vertices = strand->GetMeshVertices();
    // Hanging straight down from the origin: each row is centred on x = 0 (no wave), 2w wide.
    for (std::size_t row = 1; row + 1 < vertices.size() / 5; ++row) {
        const glm::vec3& left = vertices[row * 5];
        const glm::vec3& middle = vertices[row * 5 + 2];
        const glm::vec3& right = vertices[row * 5 + 4];
        EXPECT_NEAR(middle.x, 0.0f, 1e-5f);
        EXPECT_NEAR(left.x + right.x, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(middle.z, 0.0f);
    }
}

TEST(HairMeshTests, UVsRunFromTipUpTheColumn) {
    auto tex = std::make_shared<HairTextureSet>(2048, 2048, 1.0f);
    tex->GetPatterns().SetPieceHeights(HairPatternType::Straight, 100, 40);
    auto strand = HairFactory::CreateHairStrand(0, 7.0f, 14.0f, 2.0f, 1.0f, tex, 3);
    strand->GetContext().m_hasRoot = true;
    strand->InitializeStrandPosition(0.0f);
    strand->UpdateMesh();
    const float preRoot = strand->GetPreRootLength();
    EXPECT_NEAR(preRoot, 14.0f * 0.5f * 100.0f / 682.0f, 1e-5f);
    const float onePixel = 1.0f / 2048.0f;
    const float yMin = onePixel;
    const float height = 682.0f / 2048.0f - 2.0f * onePixel;
    const std::span<const glm::vec2> uvs = strand->GetMeshUVs();
    const std::size_t rows = uvs.size() / 5;
    EXPECT_NEAR(uvs.back().y, yMin, 1e-6f);                                            // tip
    EXPECT_NEAR(uvs[5].y, yMin + height * 49.0f / (14.0f * (7.0f + preRoot)), 1e-5f);  // root: L^2 / (M (L + p))
    EXPECT_NEAR(uvs[0].y, yMin + height * 7.0f / 14.0f, 1e-5f);                        // pre-root: L / M
    EXPECT_NEAR(uvs[0].x, 3.0f * 64.0f / 2048.0f + onePixel, 1e-6f);
    EXPECT_NEAR(uvs[4].x, 4.0f * 64.0f / 2048.0f - onePixel, 1e-6f);
    EXPECT_EQ(rows, static_cast<std::size_t>(strand->GetCurrentMeshSlices() + 1));
}

TEST(HairMeshTests, WetSegmentsTintAndZeroLengthsStayFinite) {
    auto strand = MakeMeshedStrand(2.0f);
    strand->GetSegment(1).Wet = 1.0f;
    strand->GetSegment(2).Wet = 1.0f;
    strand->UpdateMesh();
    const std::span<const glm::vec4> colours = strand->GetMeshColours();
    EXPECT_FLOAT_EQ(colours.front().r, 1.0f);
    EXPECT_NEAR(colours.back().r, 0.6f, 1e-6f);
    EXPECT_LT(colours[25].r, 1.0f);  // between the two: a gradient

    // A strand whose only segment is cut to nothing draws no NaN colours.
    auto empty = HairFactory::CreateHairStrand(0, 1.0f, 14.0f, 0.0f, 1.0f, nullptr, 0);
    empty->GetContext().m_hasRoot = true;
    empty->GetSegment(0).Length = 0.0f;
    empty->RenumberSegments();
    empty->UpdateMesh();
    for (const glm::vec4& colour : empty->GetMeshColours()) EXPECT_TRUE(std::isfinite(colour.r));
}

TEST(HairMeshTests, TrianglesKeptWhileSliceCountHolds) {
    auto strand = MakeMeshedStrand(3.0f);
    const uint32_t* before = strand->GetMeshTriangles().data();
    strand->GetSegment(2).Pos.x += 0.3f;
    strand->UpdateMesh();
    EXPECT_EQ(strand->GetMeshTriangles().data(), before);
    const std::span<const uint32_t> triangles = strand->GetMeshTriangles();
    EXPECT_EQ(triangles[0], 0u);
    EXPECT_EQ(triangles[2], 5u);
    EXPECT_EQ(triangles[4], 6u);
}

TEST(HairMeshTests, OuterClipperPullsRootRowsInside) {
    auto strand = MakeMeshedStrand(3.0f);
    HairStrandContext& context = strand->GetContext();
    context.m_hasHead = true;
    context.m_type = HairStrandType::BACK;
    context.m_clippers.m_enabled = true;
    context.m_clippers.m_outerRadius = 0.1f;  // a tiny head outline around the root
    strand->UpdateMesh();
    // Row 0 (weight 1) lies on the circle of 1.5 x 0.1 (hair growing away from the centre).
    const std::span<const glm::vec3> vertices = strand->GetMeshVertices();
    for (int j = 0; j < 5; ++j) EXPECT_LE(glm::length(glm::vec2(vertices[static_cast<std::size_t>(j)])), 0.15f + 1e-4f);
    // Rows past the fifth are untouched.
    EXPECT_NEAR(vertices[6 * 5 + 2].y, strand->GetDrawingPoints()[6].y, 1e-5f);
}

// A front root on the right of the forehead whose hair grows up and away from the face, with
// both clippers acting (a diverging inner one pushes the pre-root rows out, the outer one pulls
// the rows that leave the head in) and elliptic scales: the first six rows of its mesh, checked
// once against the circles and kept so that the clipping stays exactly as it is.
TEST(HairMeshTests, ClipperGolden) {
    auto tex = std::make_shared<HairTextureSet>(2048, 2048, 1.0f);
    tex->GetPatterns().SetPieceHeights(HairPatternType::Straight, 30, 40);  // a pre-root of 0.31
    auto strand = HairFactory::CreateHairStrand(0, 2.0f, 14.0f, 0.5f, 0.5f, tex, 0);
    HairStrandContext& context = strand->GetContext();
    context.m_hasRoot = true;
    context.m_hasHead = true;
    context.m_type = HairStrandType::FRONT;
    context.m_widthMultiplier = 0.3f;
    context.m_rootPosition = {0.5f, 0.5f, 0.0f};  // the head at the origin
    HairClipperFrame& clippers = context.m_clippers;
    clippers.m_enabled = true;
    clippers.m_divergence = 0.2f;
    clippers.m_inner = {0.0f, -0.4f};
    clippers.m_innerMirror = {0.0f, -0.6f};
    clippers.m_outer = {0.0f, 0.0f};
    clippers.m_innerRadius = 1.3f;
    clippers.m_outerRadius = 0.75f;
    clippers.m_innerScale = {1.2f, 0.8f};
    clippers.m_innerScaleInv = {1.0f / 1.2f, 1.0f / 0.8f};
    clippers.m_outerScale = {1.1f, 1.0f};
    clippers.m_outerScaleInv = {1.0f / 1.1f, 1.0f};
    strand->InitializeStrandPosition(160.0f);  // up and out, away from the face
    strand->UpdateMesh();
    const std::span<const glm::vec3> vertices = strand->GetMeshVertices();
    const std::span<const glm::vec2> uvs = strand->GetMeshUVs();
    // Row 0 (the pre-root row, weight 1) is out of both inner ellipses and inside the outer one,
    // centres relative to the root.
    const glm::vec2 root(context.m_rootPosition);
    const auto ellipse = [&](glm::vec2 in_vertex, glm::vec2 in_centre, glm::vec2 in_scale) {
        return glm::length((in_vertex - (in_centre - root)) / in_scale);
    };
    for (std::size_t j = 0; j < 5; ++j) {
        const glm::vec2 v(vertices[j]);
        EXPECT_GE(ellipse(v, clippers.m_inner, clippers.m_innerScale), 1.3f - 1e-4f) << j;
        EXPECT_GE(ellipse(v, clippers.m_innerMirror, clippers.m_innerScale), 1.3f - 1e-4f) << j;
        EXPECT_LE(ellipse(v, clippers.m_outer, clippers.m_outerScale), 1.125f + 1e-4f) << j;
    }
    // x, y, z, u, v of the first six rows.
    constexpr float k_golden[30][5] = {
        {0.31452f, -0.01302f, 0.0f, 0.00049f, 0.04321f}, {0.17349f, 0.03809f, 0.0f, 0.00806f, 0.04321f},
        {0.02857f, 0.07848f, 0.0f, 0.01562f, 0.04301f}, {-0.12007f, 0.10869f, 0.0f, 0.02319f, 0.04263f},
        {-0.27235f, 0.12887f, 0.0f, 0.03076f, 0.04207f}, {0.30799f, -0.03093f, 0.0f, 0.00049f, 0.03959f},
        {0.16698f, 0.02021f, 0.0f, 0.00806f, 0.03959f}, {0.02285f, 0.06279f, 0.0f, 0.01562f, 0.03975f},
        {-0.12425f, 0.09721f, 0.0f, 0.02319f, 0.04005f}, {-0.27426f, 0.12361f, 0.0f, 0.03076f, 0.04050f},
        {0.35031f, 0.08533f, 0.0f, 0.00049f, 0.03748f}, {0.20936f, 0.13664f, 0.0f, 0.00806f, 0.03748f},
        {0.06840f, 0.18794f, 0.0f, 0.01562f, 0.03748f}, {-0.07255f, 0.23924f, 0.0f, 0.02319f, 0.03748f},
        {-0.21350f, 0.29054f, 0.0f, 0.03076f, 0.03748f}, {0.41663f, 0.26753f, 0.0f, 0.00049f, 0.03337f},
        {0.27776f, 0.32457f, 0.0f, 0.00806f, 0.03337f}, {0.13681f, 0.37588f, 0.0f, 0.01562f, 0.03337f},
        {-0.00415f, 0.42718f, 0.0f, 0.02319f, 0.03337f}, {-0.14510f, 0.47848f, 0.0f, 0.03076f, 0.03337f},
        {0.47240f, 0.42075f, 0.0f, 0.00049f, 0.03132f}, {0.33537f, 0.48286f, 0.0f, 0.00806f, 0.03132f},
        {0.19689f, 0.54096f, 0.0f, 0.01562f, 0.03132f}, {0.05713f, 0.59553f, 0.0f, 0.02319f, 0.03132f},
        {-0.08383f, 0.64681f, 0.0f, 0.03076f, 0.03132f}, {0.55552f, 0.64915f, 0.0f, 0.00049f, 0.02721f},
        {0.41457f, 0.70045f, 0.0f, 0.00806f, 0.02721f}, {0.27362f, 0.75175f, 0.0f, 0.01562f, 0.02721f},
        {0.13266f, 0.80306f, 0.0f, 0.02319f, 0.02721f}, {-0.00829f, 0.85436f, 0.0f, 0.03076f, 0.02721f},
    };
    for (std::size_t i = 0; i < 30; ++i) {
        const float* g = k_golden[i];
        EXPECT_NEAR(vertices[i].x, g[0], 2e-5f) << i;
        EXPECT_NEAR(vertices[i].y, g[1], 2e-5f) << i;
        EXPECT_NEAR(vertices[i].z, g[2], 2e-5f) << i;
        EXPECT_NEAR(uvs[i].x, g[3], 2e-5f) << i;
        EXPECT_NEAR(uvs[i].y, g[4], 2e-5f) << i;
    }
}

} // namespace
} // namespace game
