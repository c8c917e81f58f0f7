#pragma once
// Small landmark fixtures for the filter tests.

#include "camera/mesh/FaceMesh.h"

#include <glm/vec2.hpp>

#include <array>

namespace game::testing {

// An upright face: jaw ends 10 apart, nose top 6.6 above the chin, eyes level, mouth closed.
inline std::array<glm::vec2, 68> UprightFace() {
    std::array<glm::vec2, 68> p{};
    p[0] = {-5, 4};
    p[16] = {5, 4};
    p[8] = {0, -3};
    p[27] = {0, 3.6f};
    p[30] = {0, 1};
    p[36] = {-3, 4};
    p[39] = {-1, 4};
    p[42] = {1, 4};
    p[43] = {1.5f, 4.5f};
    p[45] = {3, 4};
    p[47] = {1.5f, 3.5f};
    p[62] = {0, 0};
    p[66] = {0, 0};
    return p;
}

// The face as a mesh of a 100 x 100 frame (image rows run downward), the mouth opened by
// in_mouthGap face units.
inline void MeshOf(FaceMesh& io_mesh, int in_frame, float in_mouthGap = 0.0f) {
    std::array<glm::vec2, 68> face = UprightFace();
    face[66] = face[62] - glm::vec2(0.0f, in_mouthGap);
    FaceLandmarks points{};
    for (int i = 0; i < 68; ++i) points[i] = glm::vec2(face[i].x + 50.0f, 99.0f - (face[i].y + 50.0f));
    io_mesh.UpdateMesh(in_frame, points, {0, 0, 1, 1}, 100.0f, 100.0f);
}

} // namespace game::testing
