#pragma once
// Base of the visible UI elements (Image, RawImage, Text): a colour, whether it takes pointer
// hits, and an optional material (the canvas's "UI" material when none). The canvas keeps
// each active graphic's geometry (in local space) and draws it with the graphic's texture,
// asking for it again only when NeedsRebuild says so; the event system asks raycast targets
// whether a screen point hits them. Needs a RectTransform. A scene component. Main thread.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture;
class UIMesh;

class Graphic : public Component {
public:
    glm::vec4 m_color{1.0f};
    bool m_raycastTarget = true;

    static void DescribeFields(FieldList<Graphic>& out_fields);

    const glm::vec4& GetColor() const { return m_color; }
    void SetColor(const glm::vec4& in_colour) { m_color = in_colour; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> in_material) { m_material = std::move(in_material); }
    // Multiplies the colour for colour-tint transitions (buttons), without changing m_color.
    void SetTint(const glm::vec4& in_tint) { m_tint = in_tint; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* GetCanvas() const;

    // --- Retained geometry
    // The canvas calls RebuildMesh only when NeedsRebuild answers true: after SetVerticesDirty,
    // when the draw colour (colour times tint) changed, or when HasGeometryInputChanged does.
    // It tracks the rest itself: transform, rect size and pivot, group alpha, clipping,
    // material and texture. A graphic whose geometry changes in a way these cannot see (an
    // animated mesh) calls SetVerticesDirty whenever it does.
    void SetVerticesDirty() { m_verticesDirty = true; }
    bool NeedsRebuild();
    // Clears out_mesh, fills it through PopulateMesh and clears the dirty state.
    void RebuildMesh(UIMesh& out_mesh);
    // Geometry in local space, appended (nothing when there is nothing to draw).
    virtual void PopulateMesh(UIMesh& out_mesh) = 0;
    // Screen pixels per local unit the canvas draws at (its scale factor); set by the canvas
    // before it asks for geometry, so that text can rasterise its glyphs at that density.
    void SetPixelScale(float in_scale) { m_pixelScale = in_scale; }
    float GetPixelScale() const { return m_pixelScale; }
    // Whether the canvas moves the placed geometry to put its local origin on a whole screen
    // pixel (overlay canvases), so that pixel-exact glyphs stay sharp.
    virtual bool SnapsToPixels() const { return false; }
    // The texture to draw with (null: white).
    virtual Texture* GetMainTexture() const { return nullptr; }
    // A GL texture to draw with instead (render textures); 0 when none.
    virtual unsigned GetMainGLTexture() const { return 0; }
    // Whether a screen point, already known to be inside the rect, hits (filled or alpha
    // shapes may refuse). Default: yes.
    virtual bool IsRaycastLocationValid(glm::vec2 /*in_localPoint*/) const { return true; }
    // The built-in shader the canvas draws this kind of graphic with when it has no material.
    virtual const char* GetDefaultShader() const { return "UI"; }

protected:
    glm::vec4 GetDrawColor() const { return m_color * m_tint; }
    // Whether inputs of PopulateMesh beyond the draw colour changed since the last build;
    // subclasses compare with what they remembered in PopulateMesh.
    virtual bool HasGeometryInputChanged() { return false; }

private:
    std::shared_ptr<Material> m_material;
    glm::vec4 m_tint{1.0f};
    glm::vec4 m_builtColour{-1.0f};
    float m_pixelScale = 1.0f;
    bool m_verticesDirty = true;
};

} // namespace engine
