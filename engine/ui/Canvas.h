#pragma once
// The root of a UI tree. A screen-overlay canvas covers the screen (its rect is the screen
// divided by the scale factor, in screen pixels after scaling) and draws over every camera; a
// world-space canvas sits in the world and is drawn by the cameras like any renderer. The
// scaler picks the scale factor: constant, or from a reference resolution, matching width
// (0), height (1) or in between. Each frame the canvas lays out its tree (rects, layout
// groups) and draws its graphics in tree order, with group alpha and rect masks; the event
// system ray-casts through it. A scene component on a RectTransform object. Main thread.

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/serial/EnumNames.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;
class Graphic;
class SceneObject;
struct RaycastResult;

enum class CanvasRenderMode { SCREEN_SPACE_OVERLAY, WORLD_SPACE };
enum class CanvasScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

class Canvas : public Renderer {
public:
    CanvasRenderMode m_renderMode = CanvasRenderMode::SCREEN_SPACE_OVERLAY;
    CanvasScaleMode m_scaleMode = CanvasScaleMode::CONSTANT_PIXEL_SIZE;
    float m_scaleFactor = 1.0f;                   // CONSTANT_PIXEL_SIZE
    glm::vec2 m_referenceResolution{800.0f, 600.0f};
    float m_matchWidthOrHeight = 0.0f;
    Ref<Camera> m_worldCamera;                    // world-space hits; none: the main camera

    static void DescribeFields(FieldList<Canvas>& out_fields);

    // The canvas at the top of this one's chain of canvases (itself when it is a root).
    Canvas& GetRootCanvas();
    bool IsRootCanvas() { return &GetRootCanvas() == this; }
    // Screen pixels per canvas unit (overlay roots); 1 for world-space canvases.
    float GetScaleFactor();

    // Lays the tree out: the root rect from the screen, then rects and layout groups top-down.
    void RefreshLayout();
    // Graphics under a screen point, nearest last; appended to io_results.
    void Raycast(glm::vec2 in_screen, std::vector<RaycastResult>& io_results);
    // The canvas-space point under a screen point (world canvases: on the canvas plane).
    bool ScreenToCanvasPoint(glm::vec2 in_screen, glm::vec3& out_world);

    bool IsScreenOverlay() const override;
    void CollectOverlay(DrawList& io_list) override;
    void Collect(DrawList& io_list, const Camera& in_camera) override;

private:
    struct WalkState {
        float m_alpha = 1.0f;
        bool m_blocksRaycasts = true;
        bool m_clipped = false;
        glm::vec4 m_clip{0.0f};  // xMin, yMin, xMax, yMax in canvas space
    };
    template <class Visit> void Walk(SceneObject& in_object, WalkState in_state, Visit& in_visit, bool in_isRoot);
    void Build(DrawList& io_list, int in_sortingOrder, float in_depth);
    Camera* GetEventCamera() const;

    UIMesh m_mesh;  // reused for every graphic
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasRenderMode, SCREEN_SPACE_OVERLAY, WORLD_SPACE);
ENGINE_ENUM_NAMES(engine::CanvasScaleMode, CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE);
