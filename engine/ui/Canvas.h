#pragma once
// The root of a UI tree. A screen-overlay canvas covers the screen (its rect is the screen
// divided by the scale factor, in screen pixels after scaling) and draws over every camera; a
// world-space canvas sits in the world and is drawn by the cameras like any renderer. The
// scaler picks the scale factor: constant, or from a reference resolution, matching width
// (0), height (1) or in between. Each frame the canvas lays out its tree (rects, layout
// groups) and draws its graphics in tree order, with group alpha and rect masks; the event
// system ray-casts through it. Drawing is retained: the canvas keeps every graphic's geometry
// and asks a graphic for it again only when it may have changed (Graphic::NeedsRebuild), and
// places it again only when its transform, rect, group alpha or clipping moved; a settled
// screen costs a walk over flat arrays and a few draw items over its retained geometry buffer
// (uploaded again only where it changed). The
// tree is walked again only when the world's structure version moves. A scene component on a
// RectTransform object. Main thread.

#include "engine/core/Ref.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/serial/EnumNames.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class Material;
class RectTransform;
class Texture;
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
    // An object of the tree in draw order. Rebuilt whenever the world's structure version
    // moves: the pointers hold until then (a removal or deactivation moves it first).
    struct Node {
        SceneObject* m_object = nullptr;
        RectTransform* m_rect = nullptr;   // null for plain transforms
        CanvasGroup* m_group = nullptr;    // the first live group on the object
        bool m_mask = false;               // a live RectMask on the object
        int m_parent = -1;                 // node index; -1 for the canvas's own object
        uint32_t m_firstLayoutGroup = 0;   // into m_layoutGroups
        uint32_t m_layoutGroupCount = 0;
        WalkState m_state;                 // this frame's
    };
    // A graphic's retained geometry and what it was placed with.
    struct Piece {
        Graphic* m_graphic = nullptr;
        int m_node = 0;
        UIMesh m_local;                    // as the graphic built it
        std::vector<Vertex> m_placed;      // in canvas space, group alpha applied
        glm::mat4 m_matrix{0.0f};
        glm::vec4 m_rect{0.0f};            // min, size of the rect the geometry was built for
        float m_alpha = -1.0f;
        const Material* m_ownMaterial = nullptr;
        const Material* m_material = nullptr;
        Texture* m_texture = nullptr;
        unsigned m_glTexture = 0;
        bool m_clipped = false;
        glm::vec4 m_clip{0.0f};
        bool m_visible = false;
        uint32_t m_firstVertex = 0;        // into m_geometry, while m_visible
    };
    // Consecutive visible pieces that draw alike, merged into one draw item.
    struct Batch {
        const Material* m_material = nullptr;
        Texture* m_texture = nullptr;
        unsigned m_glTexture = 0;
        bool m_clipped = false;
        glm::vec4 m_clip{0.0f};
        uint32_t m_firstIndex = 0, m_indexCount = 0;  // into m_geometry
    };
    template <class Visit> void Walk(SceneObject& in_object, WalkState in_state, Visit& in_visit, bool in_isRoot);
    void Build(DrawList& io_list, int in_sortingOrder, float in_depth);
    void RebuildNodes();
    void UpdateStates();
    // Brings one piece up to date; answers whether the batches must be laid out again.
    bool UpdatePiece(Piece& io_piece, float in_pixelScale, bool in_overlay, bool& out_placedChanged);
    void RebuildBatches();
    Camera* GetEventCamera() const;

    std::vector<Node> m_nodes;
    std::vector<LayoutGroup*> m_layoutGroups;
    std::vector<Piece> m_pieces;           // slots kept (never shrunk) so their buffers are reused
    std::size_t m_pieceCount = 0;
    std::vector<Batch> m_batches;
    GeometryBuffer m_geometry;             // every visible piece's placed geometry, in draw order
    uint64_t m_structureVersion = ~uint64_t{0};
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasRenderMode, SCREEN_SPACE_OVERLAY, WORLD_SPACE);
ENGINE_ENUM_NAMES(engine::CanvasScaleMode, CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE);
