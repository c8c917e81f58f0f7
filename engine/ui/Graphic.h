#pragma once
// Base of the visible UI elements (Image, RawImage, Text): a colour, whether it takes pointer
// hits, and an optional material (the canvas's "UI" material when none). The canvas asks each
// active graphic below it, in tree order, for its geometry in local space and draws it with
// the graphic's texture; the event system asks raycast targets whether a screen point hits
// them. Needs a RectTransform. A scene component. Main thread.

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

    // Geometry in local space (nothing when there is nothing to draw).
    virtual void PopulateMesh(UIMesh& out_mesh) = 0;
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

private:
    std::shared_ptr<Material> m_material;
    glm::vec4 m_tint{1.0f};
};

} // namespace engine
