/*
 * Turns face measurements into positions for the parts of a filter. A base point is chosen in the
 * mesh's own coordinates, shifted by an offset that scales with the face, and only then carried
 * through the caller's matrix.
 */
#include "camera/filters/FilterAttachment.h"

#include "camera/filters/FaceInfo.h"
#include "camera/mesh/FaceMesh.h"
#include "engine/core/Transform.h"
#include "engine/serial/EnumNames.h"
#include "engine/serial/Fields.h"

namespace game {

void FilterAttachment::DescribeFields(engine::FieldList<FilterAttachment>& out_fields) {
    out_fields.Add("location", &FilterAttachment::location)
        .Add("point", &FilterAttachment::point)
        .Add("offset", &FilterAttachment::offset);
}

glm::vec2 FilterAttachment::GetBasePoint(const FaceMesh& in_mesh, const FaceInfo& in_info) const {
    switch (location) {
    case Location::POINT:
        // The index comes from serialised data, so it is checked against the vertex count before
        // use; out of range gives (0, 0).
        return point >= 0 && point < FaceMesh::k_vertexCount ? glm::vec2(in_mesh.Vertices()[point]) : glm::vec2(0.0f);
    case Location::CENTRE: return in_info.centre;
    case Location::TOP: return in_info.headTop;
    case Location::LEFTEYE: return in_info.leftEye;
    case Location::RIGHTEYE: return in_info.rightEye;
    }
    return glm::vec2(0.0f);
}

glm::vec3 FilterAttachment::GetPlacedPosition(const FaceMesh& in_mesh, const FaceInfo& in_info,
                                              const glm::mat4& in_matrix) const {
    // The offset is a fraction of the face size: 0.5 in x on a face 200 wide shifts the part by
    // 100, so it keeps its place as the face grows or shrinks.
    const glm::vec2 at = GetBasePoint(in_mesh, in_info) + offset * glm::vec2(in_info.width, in_info.height);
    return glm::vec3(in_matrix * glm::vec4(at, 0.0f, 1.0f));
}

// Takes the eye points straight from in_info, so the location and point fields of both attachments
// are ignored and only their offsets count.
void FilterAttachment::PlaceOnEyes(FilterAttachment* io_left, FilterAttachment* io_right, const FaceInfo& in_info, const glm::mat4& in_matrix) {
    if (io_left == nullptr || io_right == nullptr) return;
    const glm::vec2 size(in_info.width, in_info.height);
    io_left->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(in_info.leftEye + io_left->offset * size, 0.0f, 1.0f)));
    io_right->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(in_info.rightEye + io_right->offset * size, 0.0f, 1.0f)));
}

} // namespace game
