/*
 * Decides when a graphic's geometry must be built again and runs the build, remembering the draw
 * colour it was made with for the next comparison. The rectangle and canvas are looked up on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderCodecs.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace engine {

void Graphic::DescribeFields(FieldList<Graphic>& out_fields) {
    out_fields.Add("m_color", &Graphic::m_color)
        .Add("m_raycastTarget", &Graphic::m_raycastTarget)
        .AddProperty<std::shared_ptr<Material>>(
            "m_material", [](const Graphic& in_graphic) { return in_graphic.m_material; },
            [](Graphic& io_graphic, std::shared_ptr<Material> in_material) { io_graphic.m_material = std::move(in_material); });
}

// The subclass check comes last and is skipped when an earlier condition already holds.
bool Graphic::NeedsRebuild() { return m_verticesDirty || GetDrawColor() != m_builtColour || HasGeometryInputChanged(); }

void Graphic::RebuildMesh(UIMesh& out_mesh) {
    out_mesh.Clear();
    // Cleared before PopulateMesh, so a SetVerticesDirty call made during the build still causes
    // another one.
    m_verticesDirty = false;
    m_builtColour = GetDrawColor();
    PopulateMesh(out_mesh);
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

} // namespace engine
