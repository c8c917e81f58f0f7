/*
 * Turns the object tree below a canvas into batched draw items, and answers which graphics lie
 * under a screen point. Build runs the drawing path in a fixed order: RefreshLayout flattens the
 * tree if its structure changed and places the rects, UpdateStates passes alpha and clipping down,
 * UpdatePiece refreshes each graphic's geometry, and RebuildBatches lays everything out again only
 * when patching in place is not enough. Nodes, pieces and batches persist between frames and refer
 * to one another by index. Raycast uses none of them: it walks the live tree through the same Walk
 * that fills the nodes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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
    // One clipped material per shader for the whole program: the map's shared pointers keep the
    // returned raw pointers valid, and equal pointers let RebuildBatches merge pieces. The
    // transparent comparator allows the string_view lookup without building a string.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> s_clipped;
    auto found = s_clipped.find(std::string_view(in_shader));
    if (found == s_clipped.end()) {
        auto material = Material::Create(in_shader);
        material->EnableKeyword("CLIP_RECT");
        found = s_clipped.emplace(in_shader, material).first;
    }
    return found->second.get();
}

// Axis-aligned bounds of the rect's four world corners as xMin, yMin, xMax, yMax. For a rotated
// rect this is larger than the rect itself: a 100 by 100 square turned by 45 degrees gives about
// 141 by 141.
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

// Lists the settings only. Nodes, pieces and batches are left out because they are derived from
// the tree.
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
    // Goes on to the very top instead of stopping at the first canvas found, so the outermost live
    // one wins. Disabled canvases on the way are passed over.
    for (SceneObject* object = GetObject().GetParent(); object != nullptr; object = object->GetParent()) {
        if (Canvas* canvas = object->GetComponent<Canvas>(); canvas != nullptr && canvas->IsActiveAndEnabled()) root = canvas;
    }
    return *root;
}

float Canvas::GetScaleFactor() {
    // The root's settings decide; a nested canvas's own mode and scale are ignored.
    Canvas& root = GetRootCanvas();
    if (root.m_renderMode == CanvasRenderMode::WORLD_SPACE) return 1.0f;
    // A zero or negative factor falls back to 1, since RefreshLayout divides the screen size by
    // the result.
    if (root.m_scaleMode == CanvasScaleMode::CONSTANT_PIXEL_SIZE) return root.m_scaleFactor > 0.0f ? root.m_scaleFactor : 1.0f;
    // Keeps the divisors below at 1 or more.
    const glm::vec2 reference = glm::max(root.m_referenceResolution, glm::vec2(1.0f));
    const float logWidth = std::log2(Screen::GetWidth() / reference.x);
    const float logHeight = std::log2(Screen::GetHeight() / reference.y);
    const float match = std::clamp(root.m_matchWidthOrHeight, 0.0f, 1.0f);
    // Blends the two ratios as logarithms, so that doubling one side and halving the other cancel
    // out at match 0.5. With a reference of 800 by 600 and a screen of 1600 by 600, the logs are 1
    // and 0; match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsScreenOverlay() const {
    // The cast is needed because GetRootCanvas is not const; it only reads the parent chain.
    return const_cast<Canvas*>(this)->GetRootCanvas().m_renderMode == CanvasRenderMode::SCREEN_SPACE_OVERLAY;
}

Camera* Canvas::GetEventCamera() const {
    if (Camera* camera = m_worldCamera.Get()) return camera;
    return Camera::GetMain();
}

// Visits every object of the tree below in_object in draw order, carrying group alpha, raycast
// blocking and mask clipping down. Nested canvases are left to themselves.
template <class Visit> void Canvas::Walk(SceneObject& in_object, WalkState in_state, Visit& in_visit, bool in_isRoot) {
    // in_state is passed by value, so what one object adds reaches its subtree but not its
    // siblings. An inactive object ends the walk for everything below it.
    if (!in_object.IsActiveInHierarchy()) return;
    for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
        if (!component->IsActiveAndEnabled()) continue;
        Component* raw = component.get();
        // Returns before the visit, so the object holding a nested canvas is left out along with
        // its subtree. The starting object is exempt, as it holds this canvas.
        if (!in_isRoot && dynamic_cast<Canvas*>(raw) != nullptr) return;
        if (auto* group = dynamic_cast<CanvasGroup*>(raw)) {
            // Ignoring the parents resets alpha and raycast blocking, but the clip rect inherited
            // from masks stays in force.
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
                    // Nested masks intersect: (0, 0, 100, 100) with (50, 50, 200, 200) leaves (50,
                    // 50, 100, 100). Disjoint masks give a minimum above the maximum, which no
                    // point can satisfy.
                    clip = {std::max(clip.x, in_state.m_clip.x), std::max(clip.y, in_state.m_clip.y),
                            std::min(clip.z, in_state.m_clip.z), std::min(clip.w, in_state.m_clip.w)};
                }
                in_state.m_clip = clip;
                in_state.m_clipped = true;
            }
        }
    }
    // Visited after all components were read, so a group or mask also affects graphics on its own
    // object, whatever their component order.
    in_visit(in_object, in_state);
    for (std::size_t i = 0; i < in_object.GetChildCount(); ++i) Walk(in_object.GetChild(i), in_state, in_visit, false);
}

// Flattens the tree below the canvas into nodes (draw order) and graphic pieces. A piece slot
// that holds the same graphic as before keeps its geometry.
void Canvas::RebuildNodes() {
    m_nodes.clear();
    m_layoutGroups.clear();
    std::size_t pieces = 0;
    auto visit = [&](SceneObject& in_object, const WalkState&) {
        Node node;
        node.m_object = &in_object;
        node.m_rect = in_object.HasRectTransform() ? static_cast<RectTransform*>(&in_object.GetTransform()) : nullptr;
        node.m_parent = -1;
        // The walk visits parents before children, so the parent is already stored; searching
        // backwards finds it soonest, as it is the nearest ancestor. The canvas's own object finds
        // no node and keeps -1.
        for (int i = static_cast<int>(m_nodes.size()) - 1; i >= 0; --i) {
            if (m_nodes[static_cast<std::size_t>(i)].m_object == in_object.GetParent()) {
                node.m_parent = i;
                break;
            }
        }
        // The object's layout groups are appended to the shared array in one run, so a start and a
        // count are enough to find them.
        node.m_firstLayoutGroup = static_cast<uint32_t>(m_layoutGroups.size());
        const int index = static_cast<int>(m_nodes.size());
        for (const std::unique_ptr<Component>& component : in_object.GetComponents()) {
            if (!component->IsActiveAndEnabled()) continue;
            Component* raw = component.get();
            if (auto* group = dynamic_cast<CanvasGroup*>(raw); group != nullptr && node.m_group == nullptr) {
                node.m_group = group;
            } else if (dynamic_cast<RectMask*>(raw) != nullptr) {
                // A mask without a RectTransform has no area to clip to and is ignored, as in
                // Walk; UpdateStates relies on this when it dereferences m_rect.
                node.m_mask = node.m_rect != nullptr;
            } else if (auto* layout = dynamic_cast<LayoutGroup*>(raw)) {
                m_layoutGroups.push_back(layout);
            } else if (auto* graphic = dynamic_cast<Graphic*>(raw)) {
                if (pieces == m_pieces.size()) m_pieces.emplace_back();
                Piece& piece = m_pieces[pieces++];
                // Slots are matched by position in draw order. Inserting a graphic at the front
                // shifts the later ones into other slots, and each of those is built again.
                if (piece.m_graphic != graphic) {
                    piece.m_graphic = graphic;
                    piece.m_alpha = -1.0f;          // places it again
                    piece.m_material = nullptr;     // draws with its own material or kind's
                    graphic->SetVerticesDirty();    // and builds it again
                }
                piece.m_node = index;
            }
        }
        node.m_layoutGroupCount = static_cast<uint32_t>(m_layoutGroups.size()) - node.m_firstLayoutGroup;
        m_nodes.push_back(node);
    };
    Walk(GetObject(), WalkState{}, visit, true);
    // Slots past the end forget their graphic: it may be gone by the time one is reused.
    for (std::size_t i = pieces; i < m_pieceCount; ++i) m_pieces[i].m_graphic = nullptr;
    // Replaced only after the loop above, which needs the old count: going from 5 pieces to 3
    // clears slots 3 and 4.
    m_pieceCount = pieces;
    m_batches.clear();  // laid out again at the next build
    m_structureVersion = GetWorld().GetStructureVersion();
}

void Canvas::RefreshLayout() {
    // The version starts at the largest uint64_t value, so the first call normally finds a
    // difference and builds the nodes.
    if (m_structureVersion != GetWorld().GetStructureVersion()) RebuildNodes();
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
        // Set only when they differ: each set marks every matrix below for recomputing.
        const glm::vec3 localScale(scale / parentScale.x, scale / parentScale.y, 1.0f);
        if (rect->GetLocalScale() != localScale) rect->SetLocalScale(localScale);
        rect->SetAnchorMin(glm::vec2(0.5f));
        rect->SetAnchorMax(glm::vec2(0.5f));
        rect->SetPivot(glm::vec2(0.5f));
        // Size in canvas units: a 1600 by 1200 screen at scale 2 gives 800 by 600.
        rect->SetSizeDelta(screen / scale);
        rect->SetAnchoredPosition(glm::vec2(local));
        if (rect->GetLocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // Top-down: layout groups place their children before the children lay out their own subtrees.
    for (const Node& node : m_nodes) {
        // The canvas's own node has no parent here and is skipped: an overlay root was placed
        // above, and a world-space one keeps its own placement.
        if (node.m_rect != nullptr && node.m_parent >= 0) node.m_rect->Refresh();
        for (uint32_t i = 0; i < node.m_layoutGroupCount; ++i) m_layoutGroups[node.m_firstLayoutGroup + i]->SetLayout();
    }
}

// Group alpha, raycast blocking and mask clipping of every node, from its parent's.
void Canvas::UpdateStates() {
    // Parents come before their children in m_nodes, so one forward pass finds each parent's state
    // already computed for this frame. The rules match those in Walk and must stay the same, or
    // hits would differ from what is drawn.
    for (Node& node : m_nodes) {
        WalkState state = node.m_parent >= 0 ? m_nodes[static_cast<std::size_t>(node.m_parent)].m_state : WalkState{};
        if (const CanvasGroup* group = node.m_group) {
            if (group->m_ignoreParentGroups) {
                state.m_alpha = 1.0f;
                state.m_blocksRaycasts = true;
            }
            // Alpha multiplies down the tree: a 0.5 group inside another 0.5 group gives 0.25.
            state.m_alpha *= group->m_alpha;
            state.m_blocksRaycasts = state.m_blocksRaycasts && group->m_blocksRaycasts;
        }
        if (node.m_mask) {
            glm::vec4 clip = WorldRectOf(*node.m_rect);
            if (state.m_clipped) {
                clip = {std::max(clip.x, state.m_clip.x), std::max(clip.y, state.m_clip.y), std::min(clip.z, state.m_clip.z),
                        std::min(clip.w, state.m_clip.w)};
            }
            state.m_clip = clip;
            state.m_clipped = true;
        }
        node.m_state = state;
    }
}

bool Canvas::UpdatePiece(Piece& io_piece, float in_pixelScale, bool in_overlay, bool& out_placedChanged) {
    Graphic& graphic = *io_piece.m_graphic;
    const Node& node = m_nodes[static_cast<std::size_t>(io_piece.m_node)];
    const WalkState& state = node.m_state;
    // Set before NeedsRebuild is asked and RebuildMesh runs, so both work with this frame's scale.
    graphic.SetPixelScale(in_pixelScale);
    glm::vec4 rect(0.0f);
    if (node.m_rect != nullptr) {
        const Rect local = node.m_rect->GetRect();
        rect = {local.m_min, local.m_size};
    }
    // A changed rect forces a rebuild even if the graphic reports nothing, because the local
    // geometry was made for the old rect.
    const bool rebuilt = graphic.NeedsRebuild() || rect != io_piece.m_rect;
    // Counts are taken before RebuildMesh overwrites m_local. A different count would shift the
    // ranges of all later pieces in the shared buffer, so it calls for a new layout.
    const std::size_t vertexCount = io_piece.m_local.m_vertices.size(), indexCount = io_piece.m_local.m_indices.size();
    if (rebuilt) {
        graphic.RebuildMesh(io_piece.m_local);
        io_piece.m_rect = rect;
    }
    bool relayout = io_piece.m_local.m_vertices.size() != vertexCount || io_piece.m_local.m_indices.size() != indexCount;

    const glm::mat4& matrix = node.m_object->GetTransform().GetLocalToWorldMatrix();
    // A reused slot has alpha -1, which no ordinary group alpha equals, so its geometry is placed
    // even if the matrix is unchanged.
    out_placedChanged = rebuilt || matrix != io_piece.m_matrix || state.m_alpha != io_piece.m_alpha;
    if (out_placedChanged) {
        io_piece.m_matrix = matrix;
        io_piece.m_alpha = state.m_alpha;
        // Starts again from the local vertices each time; transforming the placed ones would apply
        // matrix and alpha twice.
        io_piece.m_placed.assign(io_piece.m_local.m_vertices.begin(), io_piece.m_local.m_vertices.end());
        glm::vec3 snap(0.0f);
        if (in_overlay && graphic.SnapsToPixels()) {
            // Moves the whole geometry so that its local origin falls on a screen pixel corner.
            const glm::vec3 origin(matrix[3]);
            // An origin at x 10.3 rounds to 10, so every vertex moves by -0.3 and the shape is
            // kept.
            snap = glm::vec3(glm::round(glm::vec2(origin)) - glm::vec2(origin), 0.0f);
        }
        for (Vertex& vertex : io_piece.m_placed) {
            vertex.m_position = glm::vec3(matrix * glm::vec4(vertex.m_position, 1.0f)) + snap;
            vertex.m_colour.a *= state.m_alpha;
        }
    }

    // A fully transparent or empty piece stays out of the batches, but its slot is still updated
    // so that it can reappear.
    const bool visible = state.m_alpha > 0.0f && !io_piece.m_local.IsEmpty();
    const Material* ownMaterial = graphic.GetMaterial().get();
    // Compares with the clipping stored last frame, so this must run before m_clipped is
    // overwritten below. A graphic's own material is used as it is; only the built-in one has a
    // separate clipped variant.
    if (io_piece.m_material == nullptr || ownMaterial != io_piece.m_ownMaterial || state.m_clipped != io_piece.m_clipped) {
        io_piece.m_ownMaterial = ownMaterial;
        const Material* material =
            ownMaterial != nullptr ? ownMaterial : DefaultUIMaterial(graphic.GetDefaultShader(), state.m_clipped);
        relayout = relayout || material != io_piece.m_material;
        io_piece.m_material = material;
    }
    Texture* texture = graphic.GetMainTexture();
    const unsigned glTexture = graphic.GetMainGLTexture();
    // These are the values batches are split by, plus visibility. The clip rect counts only while
    // clipping is on, so a stale one causes no new layout.
    relayout = relayout || visible != io_piece.m_visible || texture != io_piece.m_texture ||
               glTexture != io_piece.m_glTexture || state.m_clipped != io_piece.m_clipped ||
               (state.m_clipped && state.m_clip != io_piece.m_clip);
    io_piece.m_visible = visible;
    io_piece.m_texture = texture;
    io_piece.m_glTexture = glTexture;
    io_piece.m_clipped = state.m_clipped;
    io_piece.m_clip = state.m_clip;
    return relayout;
}

// Lays the visible pieces out in one geometry buffer, merging neighbours that draw alike.
void Canvas::RebuildBatches() {
    m_batches.clear();
    m_geometry.Clear();
    for (std::size_t i = 0; i < m_pieceCount; ++i) {
        Piece& piece = m_pieces[i];
        // A hidden piece gets no range and its m_firstVertex goes stale. That is harmless because
        // becoming visible forces a new layout before the offset is used.
        if (!piece.m_visible) continue;
        Batch* batch = m_batches.empty() ? nullptr : &m_batches.back();
        // Only the last batch is a candidate, which keeps the draw order: textures A, B, A make
        // three batches, since merging the two As would move one past B.
        if (batch == nullptr || batch->m_material != piece.m_material || batch->m_texture != piece.m_texture ||
            batch->m_glTexture != piece.m_glTexture || batch->m_clipped != piece.m_clipped ||
            (piece.m_clipped && batch->m_clip != piece.m_clip)) {
            batch = &m_batches.emplace_back();
            batch->m_material = piece.m_material;
            batch->m_texture = piece.m_texture;
            batch->m_glTexture = piece.m_glTexture;
            batch->m_clipped = piece.m_clipped;
            batch->m_clip = piece.m_clip;
            batch->m_firstIndex = static_cast<uint32_t>(m_geometry.GetIndexCount());
        }
        // Remembered so that Build can overwrite this range later. Two quads of 4 vertices and 6
        // indices start at vertices 0 and 4, and share one batch of 12 indices.
        piece.m_firstVertex = static_cast<uint32_t>(m_geometry.GetVertexCount());
        m_geometry.Append(piece.m_placed, piece.m_local.m_indices, piece.m_firstVertex);
        batch->m_indexCount += static_cast<uint32_t>(piece.m_local.m_indices.size());
    }
}

void Canvas::Build(DrawList& io_list, int in_sortingOrder, float in_depth) {
    // The order matters: clip rects come from world corners, so rects must be placed before
    // UpdateStates, and UpdatePiece reads the states.
    RefreshLayout();
    UpdateStates();
    const float pixelScale = GetScaleFactor();
    const bool overlay = IsScreenOverlay();
    // RebuildNodes empties the batches, so a changed tree always leads to a new layout here.
    bool relayout = m_batches.empty();
    for (std::size_t i = 0; i < m_pieceCount; ++i) {
        Piece& piece = m_pieces[i];
        bool placedChanged = false;
        // The call stands first in the expression so that it runs for each piece; with relayout
        // first, the rest would be skipped once it became true.
        relayout = UpdatePiece(piece, pixelScale, overlay, placedChanged) || relayout;
        // Same counts and batches: the new placement goes over the old one in place.
        if (placedChanged && !relayout && piece.m_visible) {
            m_geometry.Overwrite(piece.m_firstVertex, piece.m_placed);
        }
    }
    // Lays out all pieces from their placed vertices, so overwrites skipped after relayout became
    // true are made up for here.
    if (relayout) RebuildBatches();
    // Draw items are added on each call, even when the geometry is unchanged.
    for (const Batch& batch : m_batches) {
        DrawItem& item = io_list.AddBuffer(m_geometry, batch.m_firstIndex, batch.m_indexCount);
        item.m_material = batch.m_material;
        item.m_texture = batch.m_texture;
        item.m_glTexture = batch.m_glTexture;
        item.m_sortingOrder = in_sortingOrder;
        item.m_depth = in_depth;
        item.m_clipped = batch.m_clipped;
        item.m_clipRect = batch.m_clip;
    }
}

// Nested canvases take the root's sorting order as well; overlays have no camera distance, so the
// depth is 0.
void Canvas::CollectOverlay(DrawList& io_list) { Build(io_list, GetRootCanvas().m_sortingOrder, 0.0f); }

void Canvas::Collect(DrawList& io_list, const Camera& /*in_camera*/) {
    // The whole canvas shares one depth, measured at its own position, so its batches are sorted
    // as a unit against other renderers.
    Build(io_list, GetRootCanvas().m_sortingOrder, io_list.DepthOf(GetTransform().GetPosition()));
}

bool Canvas::ScreenToCanvasPoint(glm::vec2 in_screen, glm::vec3& out_world) {
    if (IsScreenOverlay()) {
        // An overlay root is laid out in screen pixels, so the screen point already is the world
        // point.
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
    // The ray runs almost parallel to the plane and the division below would blow up. On failure
    // out_world is left unwritten.
    if (std::abs(facing) < 1e-6f) return false;
    // Ray and plane: from z -10 looking along +z at a canvas at z 5 facing +z, the distance is 15
    // / 1 = 15.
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
            // Counted before any filter, so depth reflects the draw order among all live graphics:
            // if the second of three is no raycast target, the others still report 1 and 3.
            ++depth;
            if (!graphic->m_raycastTarget || !in_state.m_blocksRaycasts) continue;
            RectTransform* rect = graphic->GetRectTransform();
            if (rect == nullptr) continue;
            // The clip rect is in the same space as point, so this is tested before converting to
            // the rect's local space. Points exactly on the edge count as inside.
            if (in_state.m_clipped && (point.x < in_state.m_clip.x || point.y < in_state.m_clip.y ||
                                       point.x > in_state.m_clip.z || point.y > in_state.m_clip.w)) {
                continue;
            }
            const glm::vec2 local(rect->InverseTransformPoint(point));
            // The rect test comes first; the graphic's own test is asked only about points inside
            // its rect.
            if (!rect->GetRect().Contains(local) || !graphic->IsRaycastLocationValid(local)) continue;
            io_results.push_back({&in_object, in_screen, depth, sortingOrder});
        }
    };
    Walk(GetObject(), WalkState{}, visit, true);
}

} // namespace engine
