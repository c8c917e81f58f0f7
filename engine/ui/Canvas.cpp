#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/serial/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine {
namespace {

// The built-in material of a graphic kind, with or without rect clipping.
const Material* DefaultUIMaterial(const char* in_shader, bool in_clipped) {
    if (!in_clipped) return GetDefaultMaterial(in_shader).get();
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> s_clipped;
    auto found = s_clipped.find(std::string_view(in_shader));
    if (found == s_clipped.end()) {
        auto material = Material::Create(in_shader);
        material->EnableKeyword("CLIP_RECT");
        found = s_clipped.emplace(in_shader, material).first;
    }
    return found->second.get();
}

glm::vec4 WorldRectOf(const RectTransform& in_rect) {
    glm::vec3 corners[4];
    in_rect.GetWorldCorners(corners);
    glm::vec2 min(corners[0]), max(corners[0]);
    for (const glm::vec3& corner : corners) {
        min = glm::min(min, glm::vec2(corner));
        max = glm::max(max, glm::vec2(corner));
    }
    return {min.x, min.y, max.x, max.y};
}

} // namespace

void Canvas::DescribeFields(FieldList<Canvas>& out_fields) {
    out_fields.Inherit<Renderer>()
        .Add("m_renderMode", &Canvas::m_renderMode)
        .Add("m_scaleMode", &Canvas::m_scaleMode)
        .Add("m_scaleFactor", &Canvas::m_scaleFactor)
        .Add("m_referenceResolution", &Canvas::m_referenceResolution)
        .Add("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Add("m_worldCamera", &Canvas::m_worldCamera);
}

Canvas& Canvas::GetRootCanvas() {
    Canvas* root = this;
    for (SceneObject* object = GetObject().GetParent(); object != nullptr; object = object->GetParent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled()) root = canvas;
    }
    return *root;
}

float Canvas::GetScaleFactor() {
    Canvas& root = GetRootCanvas();
    if (root.m_renderMode == CanvasRenderMode::WORLD_SPACE) return 1.0f;
    if (root.m_scaleMode == CanvasScaleMode::CONSTANT_PIXEL_SIZE) return root.m_scaleFactor > 0.0f ? root.m_scaleFactor : 1.0f;
    const glm::vec2 reference = glm::max(root.m_referenceResolution, glm::vec2(1.0f));
    const float logWidth = std::log2(Screen::GetWidth() / reference.x);
    const float logHeight = std::log2(Screen::GetHeight() / reference.y);
    const float match = std::clamp(root.m_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsScreenOverlay() const {
    return const_cast<Canvas*>(this)->GetRootCanvas().m_renderMode == CanvasRenderMode::SCREEN_SPACE_OVERLAY;
}

Camera* Canvas::GetEventCamera() const {
    if (Camera* camera = m_worldCamera.Get()) return camera;
    return Camera::GetMain();
}

// Visits every object of the tree below in_object in draw order, carrying group alpha, raycast
// blocking and mask clipping down. Nested canvases are left to themselves.
template <class Visit> void Canvas::Walk(SceneObject& in_object, WalkState in_state, Visit& in_visit, bool in_isRoot) {
    if (!in_object.IsActiveInHierarchy()) return;
    for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
        if (!component->IsActiveAndEnabled()) continue;
        Component* raw = component.get();
        if (!in_isRoot && dynamic_cast<Canvas*>(raw) != nullptr) return;
        if (auto* group = dynamic_cast<CanvasGroup*>(raw)) {
            if (group->m_ignoreParentGroups) {
                in_state.m_alpha = 1.0f;
                in_state.m_blocksRaycasts = true;
            }
            in_state.m_alpha *= group->m_alpha;
            in_state.m_blocksRaycasts = in_state.m_blocksRaycasts && group->m_blocksRaycasts;
        } else if (dynamic_cast<RectMask*>(raw) != nullptr) {
            if (auto* rect = dynamic_cast<RectTransform*>(&in_object.GetTransform())) {
                glm::vec4 clip = WorldRectOf(*rect);
                if (in_state.m_clipped) {
                    clip = {std::max(clip.x, in_state.m_clip.x), std::max(clip.y, in_state.m_clip.y),
                            std::min(clip.z, in_state.m_clip.z), std::min(clip.w, in_state.m_clip.w)};
                }
                in_state.m_clip = clip;
                in_state.m_clipped = true;
            }
        }
    }
    in_visit(in_object, in_state);
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) Walk(in_object.GetChild(i), in_state, in_visit, false);
}

void Canvas::RefreshLayout() {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr) return;
    if (IsRootCanvas() && m_renderMode == CanvasRenderMode::SCREEN_SPACE_OVERLAY) {
        // The root covers the screen: canvas units times the scale are screen pixels.
        const float scale = GetScaleFactor();
        const glm::vec2 screen(Screen::GetWidth(), Screen::GetHeight());
        // A plain parent (not a canvas) may hold the root; its placement is undone.
        const Transform* parent = rect->GetParent();
        const glm::vec3 centre(screen * 0.5f, 0.0f);
        const glm::vec3 local = parent != nullptr ? parent->InverseTransformPoint(centre) : centre;
        const glm::vec3 parentScale = parent != nullptr ? parent->GetLossyScale() : glm::vec3(1.0f);
        rect->SetLocalScale(glm::vec3(scale / parentScale.x, scale / parentScale.y, 1.0f));
        rect->SetAnchorMin(glm::vec2(0.5f));
        rect->SetAnchorMax(glm::vec2(0.5f));
        rect->SetPivot(glm::vec2(0.5f));
        rect->SetSizeDelta(screen / scale);
        rect->SetAnchoredPosition(glm::vec2(local));
        rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    auto visit = [](SceneObject& in_object, const WalkState&) {
        if (auto* own = dynamic_cast<RectTransform*>(&in_object.GetTransform())) {
            if (in_object.GetParent() != nullptr) own->Refresh();
        }
        // Layout groups place their children before the children lay out their own subtrees.
        for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
            if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group != nullptr && group->IsActiveAndEnabled()) {
                group->SetLayout();
            }
        }
    };
    Walk(GetObject(), WalkState{}, visit, true);
}

void Canvas::Build(DrawList& io_list, int in_sortingOrder, float in_depth) {
    RefreshLayout();
    auto visit = [&](SceneObject& in_object, const WalkState& in_state) {
        if (in_state.m_alpha <= 0.0f) return;
        for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
            m_mesh.Clear();
            graphic->PopulateMesh(m_mesh);
            if (m_mesh.IsEmpty()) continue;
            const glm::mat4& matrix = in_object.GetTransform().GetLocalToWorldMatrix();
            for (Vertex& vertex : m_mesh.m_vertices) {
                vertex.m_position = glm::vec3(matrix * glm::vec4(vertex.m_position, 1.0f));
                vertex.m_colour.a *= in_state.m_alpha;
            }
            DrawItem& item = io_list.AddGeometry(m_mesh.m_vertices, m_mesh.m_indices);
            item.m_material = graphic->GetMaterial() != nullptr
                                  ? graphic->GetMaterial().get()
                                  : DefaultUIMaterial(graphic->GetDefaultShader(), in_state.m_clipped);
            item.m_texture = graphic->GetMainTexture();
            item.m_glTexture = graphic->GetMainGLTexture();
            item.m_sortingOrder = in_sortingOrder;
            item.m_depth = in_depth;
            item.m_clipped = in_state.m_clipped;
            item.m_clipRect = in_state.m_clip;
        }
    };
    Walk(GetObject(), WalkState{}, visit, true);
}

void Canvas::CollectOverlay(DrawList& io_list) { Build(io_list, GetRootCanvas().m_sortingOrder, 0.0f); }

void Canvas::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    Build(io_list, GetRootCanvas().m_sortingOrder, io_list.DepthOf(GetTransform().GetPosition()));
}

bool Canvas::ScreenToCanvasPoint(glm::vec2 in_screen, glm::vec3& out_world) {
    if (IsScreenOverlay()) {
        out_world = glm::vec3(in_screen, 0.0f);
        return true;
    }
    Camera* camera = GetEventCamera();
    if (camera == nullptr) return false;
    glm::vec3 origin, direction;
    camera->ScreenPointToRay(in_screen, origin, direction);
    // Meet the canvas plane.
    const glm::vec3 normal = GetTransform().GetRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float facing = glm::dot(direction, normal);
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(GetTransform().GetPosition() - origin, normal) / facing;
    out_world = origin + direction * distance;
    return true;
}

void Canvas::Raycast(glm::vec2 in_screen, std::vector<RaycastResult>& io_results) {
    glm::vec3 point;
    if (!ScreenToCanvasPoint(in_screen, point)) return;
    const int sortingOrder = GetRootCanvas().m_sortingOrder;
    int depth = 0;
    auto visit = [&](SceneObject& in_object, const WalkState& in_state) {
        for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
            ++depth;
            if (!graphic->m_raycastTarget || !in_state.m_blocksRaycasts) continue;
            RectTransform* rect = graphic->GetRectTransform();
            if (rect == nullptr) continue;
            if (in_state.m_clipped && (point.x < in_state.m_clip.x || point.y < in_state.m_clip.y ||
                                       point.x > in_state.m_clip.z || point.y > in_state.m_clip.w)) {
                continue;
            }
            const glm::vec2 local(rect->InverseTransformPoint(point));
            if (!rect->GetRect().Contains(local) || !graphic->IsRaycastLocationValid(local)) continue;
            io_results.push_back({&in_object, in_screen, depth, sortingOrder});
        }
    };
    Walk(GetObject(), WalkState{}, visit, true);
}

} // namespace engine
