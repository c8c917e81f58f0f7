#pragma once
// A developer's filter: the face mesh (wireframe in white, feature outlines and the face
// rectangle in magenta) and the face axes (eye and face lines red, nose line cyan, crosses at
// the head top and the centre green), drawn for the displayed frame over the view through the
// developer overlay (runs with --debug; without it the filter shows nothing). Main thread.

#include "camera/filters/IFilter.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace game {

class FilterDebug final : public IFilter {
public:
    struct Line {
        glm::vec2 from;  // screen pixels, y downward
        glm::vec2 to;
        glm::vec4 colour;
    };

    static void DescribeFields(engine::FieldList<FilterDebug>& out_fields);
    // The 14 axis points of a face: the eye, face and nose lines through the nose top, and
    // crosses of 5 units round the head top and the centre (face-mesh units).
    static std::array<glm::vec3, 14> AxisPoints(const FaceMesh& in_faceMesh);

    void Initialize() override { Deactivate(); }
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;
    const std::vector<Line>& GetLines() const { return m_lines; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Draw() const;

    std::vector<Line> m_lines;  // this frame's, reused
    int m_window = 0;
};

} // namespace game
