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

} // namespace
} // namespace game
