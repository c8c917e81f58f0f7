/*
 * Turns a face mesh into coloured screen-space segments for the developer overlay to paint. Render
 * rebuilds m_lines from the mesh and the main camera; Draw, called through the window registered
 * in OnCreate, paints whatever m_lines holds at that moment. That list is the one link between the
 * two, so emptying it is how the filter shows nothing.
 */
#include "camera/filters/FilterDebug.h"

#include "camera/filters/FaceInfo.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/native/FaceRecognitionNative.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"

#include <imgui.h>

#include <span>

namespace game {

namespace {

constexpr glm::vec4 k_white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 k_magenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr glm::vec4 k_red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 k_cyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 k_green{0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

void FilterDebug::DescribeFields(engine::FieldList<FilterDebug>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterDebug::m_analyticsTypeName);
}

void FilterDebug::OnCreate() {
    // Two indices make one line and the 14 axis points make the last 7, so Render can fill the
    // list without reallocating.
    m_lines.reserve(FaceMesh::k_wireframe.size() / 2 + FaceMesh::k_lines.size() / 2 + FaceMesh::k_rect.size() / 2 + 7);
    // The callback captures this, so the window must be removed before the component goes. Without
    // an overlay m_window stays 0, which OnDestroyed reads as no window.
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current()) m_window = overlay->AddWindow([this] { Draw(); });
}

void FilterDebug::OnDestroyed() {
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current(); overlay != nullptr && m_window != 0) overlay->RemoveWindow(m_window);
    m_window = 0;
}

void FilterDebug::Activate() { GetObject().SetActive(true); }

void FilterDebug::Deactivate() {
    // The window stays registered while the filter is off; left filled, the list would still give
    // Draw the last frame's lines.
    m_lines.clear();
    GetObject().SetActive(false);
}

std::array<glm::vec3, 14> FilterDebug::AxisPoints(const FaceMesh& in_faceMesh) {
    const FaceInfo info = FaceInfo::FromMesh(in_faceMesh);
    const glm::vec3 t = in_faceMesh.Vertices()[27];
    auto at = [](glm::vec2 in_point) { return glm::vec3(in_point, 0.0f); };
    // The eye line reaches one face width to either side of vertex 27, the face and nose lines one
    // face height.
    const glm::vec3 eye = at(info.eyeDirection * info.width);
    const glm::vec3 face = at(info.faceDirection * info.height);
    const glm::vec3 nose = at(info.noseDirection * info.height);
    const glm::vec3 top = at(info.headTop);
    const glm::vec3 centre = at(info.centre);
    return {t - eye, t + eye, t - face, t + face, t - nose, t + nose,
            top - glm::vec3(5, 0, 0), top + glm::vec3(5, 0, 0), top - glm::vec3(0, 5, 0), top + glm::vec3(0, 5, 0),
            centre - glm::vec3(5, 0, 0), centre + glm::vec3(5, 0, 0), centre - glm::vec3(0, 5, 0), centre + glm::vec3(0, 5, 0)};
}

void FilterDebug::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    // Cleared before the early returns, so a mesh from another frame or a missing camera leaves
    // nothing to draw rather than old lines.
    m_lines.clear();
    if (in_faceMesh.Frame() != FaceRecognitionNative::GetIndexOfRender()) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return;
    const float height = static_cast<float>(camera->GetPixelHeight());
    auto screen = [&](const glm::vec3& in_point, const glm::mat4& in_to) {
        const glm::vec3 p = camera->WorldToScreenPoint(glm::vec3(in_to * glm::vec4(in_point, 1.0f)));
        // Flips y to run downward: with a height of 1080, a point at 80 becomes 1000.
        return glm::vec2(p.x, height - p.y);
    };
    auto add = [&](std::span<const uint32_t> in_pairs, const glm::vec4& in_colour) {
        const auto& v = in_faceMesh.Vertices();
        // An unpaired last index is ignored: 5 indices give the pairs 0-1 and 2-3.
        for (std::size_t i = 0; i + 1 < in_pairs.size(); i += 2) {
            m_lines.push_back({screen(v[in_pairs[i]], in_matrix), screen(v[in_pairs[i + 1]], in_matrix), in_colour});
        }
    };
    add(FaceMesh::k_wireframe, k_white);
    add(FaceMesh::k_lines, k_magenta);
    add(FaceMesh::k_rect, k_magenta);
    // The axes one unit nearer the viewer.
    const glm::mat4 nearer = in_matrix * glm::mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1);
    const std::array<glm::vec3, 14> axes = AxisPoints(in_faceMesh);
    for (std::size_t i = 0; i < axes.size(); i += 2) {
        // i counts points, not lines: 0 and 2 start the eye and face lines, 4 the nose line, 6 to
        // 12 the strokes of the two crosses.
        const glm::vec4& colour = i < 4 ? k_red : i < 6 ? k_cyan : k_green;
        m_lines.push_back({screen(axes[i], nearer), screen(axes[i + 1], nearer), colour});
    }
}

void FilterDebug::Draw() const {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const Line& line : m_lines) {
        list->AddLine(ImVec2(line.from.x, line.from.y), ImVec2(line.to.x, line.to.y),
                      ImGui::ColorConvertFloat4ToU32(ImVec4(line.colour.r, line.colour.g, line.colour.b, line.colour.a)));
    }
}

} // namespace game
