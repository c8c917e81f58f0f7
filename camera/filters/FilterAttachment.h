#pragma once
// Where a part of a filter sits on the face: a landmark, the face centre, the head top or an
// eye, plus an offset in face units (width, height). A scene component on the part; the
// filter moves it every frame. Main thread.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace game {

class FaceMesh;
struct FaceInfo;

class FilterAttachment final : public engine::Component {
public:
    enum class Location { POINT = 0, CENTRE = 1, TOP = 2, LEFTEYE = 3, RIGHTEYE = 4 };

    // Serialised.
    Location location = Location::POINT;
    int point = 0;
    glm::vec2 offset{0.0f};

    static void DescribeFields(engine::FieldList<FilterAttachment>& out_fields);

    // The base point of the location (a mesh vertex for POINT; (0, 0) for an unknown location).
    glm::vec2 GetBasePoint(const FaceMesh& in_mesh, const FaceInfo& in_info) const;
    // in_matrix applied to (base + offset x (width, height), 0).
    glm::vec3 GetPlacedPosition(const FaceMesh& in_mesh, const FaceInfo& in_info, const glm::mat4& in_matrix) const;
    // The eye sprites of a filter onto the eyes plus their offsets; nothing unless both exist.
    static void PlaceOnEyes(FilterAttachment* io_left, FilterAttachment* io_right, const FaceInfo& in_info, const glm::mat4& in_matrix);
};

} // namespace game

#include "engine/serial/EnumNames.h"
ENGINE_ENUM_NAMES(game::FilterAttachment::Location, POINT, CENTRE, TOP, LEFTEYE, RIGHTEYE);
