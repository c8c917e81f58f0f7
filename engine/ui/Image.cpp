/*
 * Turns a sprite or a whole texture into vertices for the UI mesh, and shows or hides parts of the
 * picture by cutting geometry. PopulateMesh records the inputs it builds from, which
 * HasGeometryInputChanged later compares with the current ones, then reads the rect and emits the
 * shape. Image picks between one quad, a nine-slice grid and a partial fill. The slices and fills
 * work in fractions of the rect from 0 to 1: the same fraction gives both the position and,
 * through UVAt, the texture coordinate, so a cut hides part of the picture without squashing the
 * rest.
 */
#include "engine/ui/Image.h"

#include "engine/render/RenderCodecs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Angles here are in radians, counter-clockwise from the right, with y pointing up.
constexpr float k_pi = 3.14159265358979f;
// Rim steps for a full turn, 3.75 degrees each. A corner of the unit square is 45 degrees, or 12
// steps, from an edge's middle, so a full fill has rays at the corners; a count that isn't a
// multiple of 8 would cut them off.
constexpr int k_radialSteps = 96;

// Maps a point of the rect to the texture, through the sprite's corner uvs (rotation included).
glm::vec2 UVAt(const std::array<glm::vec2, 4>& in_uvs, glm::vec2 in_fraction) {
    // The corners run bottom-left, bottom-right, top-right, top-left, so the bottom edge is 0 to 1
    // and the top edge is 3 to 2. A fraction of (0.5, 0) gives the midpoint of corners 0 and 1.
    const glm::vec2 bottom = in_uvs[0] + (in_uvs[1] - in_uvs[0]) * in_fraction.x;
    const glm::vec2 top = in_uvs[3] + (in_uvs[2] - in_uvs[3]) * in_fraction.x;
    return bottom + (top - bottom) * in_fraction.y;
}

} // namespace

// These are plain member pointers, so a value stored through them doesn't pass SetFillAmount's
// clamp; AddFilled clamps again for that reason. The comparison against m_built still notices the
// change.
void Image::DescribeFields(FieldList<Image>& out_fields) {
    out_fields.Inherit<Graphic>()
        .Add("m_sprite", &Image::m_sprite)
        .Add("m_type", &Image::m_type)
        .Add("m_fillMethod", &Image::m_fillMethod)
        .Add("m_fillOrigin", &Image::m_fillOrigin)
        .Add("m_fillAmount", &Image::m_fillAmount)
        .Add("m_fillClockwise", &Image::m_fillClockwise)
        .Add("m_preserveAspect", &Image::m_preserveAspect);
}

void Image::SetFillAmount(float in_amount) { m_fillAmount = std::clamp(in_amount, 0.0f, 1.0f); }

Texture* Image::GetMainTexture() const { return m_sprite != nullptr ? m_sprite->m_texture.get() : nullptr; }

// A layout group takes this as the child's preferred size, so an image without a sprite asks for
// no space unless a LayoutElement says otherwise.
glm::vec2 Image::GetPreferredSize() { return m_sprite != nullptr ? m_sprite->GetUISize() : glm::vec2(0.0f); }

// With both anchors at one point the parent's size adds nothing, so the size delta is the whole
// size. The max anchor moves to the min one, which stays put. Does nothing without a sprite.
void Image::SetNativeSize() {
    if (RectTransform* rect = GetRectTransform(); rect != nullptr && m_sprite != nullptr) {
        rect->SetAnchorMax(rect->GetAnchorMin());
        rect->SetSizeDelta(m_sprite->GetUISize());
    }
}

void Image::PopulateMesh(UIMesh& out_mesh) {
    // Recorded before the early return, so the inputs count as built even when there is no rect.
    // Until the first call m_built holds a fill amount of -1, which no amount from 0 to 1 equals,
    // so the first check reports a change.
    m_built = Inputs();
    RectTransform* rectTransform = GetRectTransform();
    if (rectTransform == nullptr) return;
    Rect rect = rectTransform->GetRect();
    if (m_preserveAspect && m_sprite != nullptr) {
        const glm::vec2 native = m_sprite->GetSize();
        if (native.x > 0.0f && native.y > 0.0f) {
            // The smaller ratio fits both axes. A 50x50 sprite in a 200x100 rect gets min(4, 2) =
            // 2 and is drawn at 100x100.
            const float scale = std::min(rect.m_size.x / native.x, rect.m_size.y / native.y);
            const glm::vec2 size = native * scale;
            // The pivot shares out the unused space, so the pivot point stays where it was: with
            // 100 spare units and a pivot of 0.5, the left edge moves in by 50.
            rect.m_min += (rect.m_size - size) * rectTransform->GetPivot();
            rect.m_size = size;
        }
    }
    const glm::vec4 colour = GetDrawColor();
    // AddSliced uses the sprite without checking it, so this test must stay ahead of the call. A
    // sliced image with no sprite or no border becomes a plain quad.
    if (m_type == ImageType::SLICED && m_sprite != nullptr && m_sprite->m_border != glm::vec4(0.0f)) {
        AddSliced(out_mesh, rect, colour);
    } else if (m_type == ImageType::FILLED) {
        AddFilled(out_mesh, rect, colour);
    } else {
        const std::array<glm::vec2, 4> uvs = m_sprite != nullptr ? m_sprite->GetUVs()
                                                                 : std::array<glm::vec2, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        const glm::vec2 min = rect.m_min, max = rect.GetMax();
        out_mesh.AddQuad({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, {uvs[0], uvs[1], uvs[2], uvs[3]},
                         colour);
    }
}

void Image::AddSliced(UIMesh& out_mesh, const Rect& in_rect, const glm::vec4& in_colour) const {
    const std::array<glm::vec2, 4> uvs = m_sprite->GetUVs();
    // At least one pixel per axis, as the border fractions below divide by it.
    const glm::vec2 native = glm::max(m_sprite->GetSize(), glm::vec2(1.0f));
    const glm::vec4 border = m_sprite->m_border;  // left, bottom, right, top, in texture pixels
    // Borders keep their authored size (texture pixels over the art's density), shrunk together
    // when the rect is smaller than both.
    const float density = m_sprite->GetDensity() > 0.0f ? m_sprite->GetDensity() : 1.0f;
    glm::vec2 low = glm::vec2(border.x, border.y) / density, high = glm::vec2(border.z, border.w) / density;
    // Each axis shrinks on its own. Borders of 10 and 10 in a rect 10 wide get a factor of 0.5, so
    // they become 5 and 5 and the middle column has no width. The lower bound of 1 avoids dividing
    // by zero on an axis without borders.
    const glm::vec2 fit = glm::min(glm::vec2(1.0f), in_rect.m_size / glm::max(low + high, glm::vec2(1.0f)));
    low *= fit;
    high *= fit;
    const float xs[4] = {in_rect.m_min.x, in_rect.m_min.x + low.x, in_rect.GetMax().x - high.x, in_rect.GetMax().x};
    const float ys[4] = {in_rect.m_min.y, in_rect.m_min.y + low.y, in_rect.GetMax().y - high.y, in_rect.GetMax().y};
    // Taken from the unshrunk border, so a shrunk corner still shows its whole piece of the
    // texture.
    const float us[4] = {0.0f, border.x / native.x, 1.0f - border.z / native.x, 1.0f};
    const float vs[4] = {0.0f, border.y / native.y, 1.0f - border.w / native.y, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            out_mesh.AddQuad({{xs[x], ys[y]}, {xs[x + 1], ys[y]}, {xs[x + 1], ys[y + 1]}, {xs[x], ys[y + 1]}},
                             {UVAt(uvs, {us[x], vs[y]}), UVAt(uvs, {us[x + 1], vs[y]}), UVAt(uvs, {us[x + 1], vs[y + 1]}),
                              UVAt(uvs, {us[x], vs[y + 1]})},
                             in_colour);
        }
    }
}

void Image::AddFilled(UIMesh& out_mesh, const Rect& in_rect, const glm::vec4& in_colour) const {
    const float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const std::array<glm::vec2, 4> uvs = m_sprite != nullptr ? m_sprite->GetUVs()
                                                             : std::array<glm::vec2, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    auto point = [&](glm::vec2 in_fraction) { return in_rect.m_min + in_rect.m_size * in_fraction; };
    if (m_fillMethod != FillMethod::RADIAL_360) {
        // The filled part of the unit square, growing from the origin edge.
        glm::vec2 low(0.0f), high(1.0f);
        const int axis = m_fillMethod == FillMethod::HORIZONTAL ? 0 : 1;
        // An amount of 0.25 spans 0 to 0.25 from origin 0, and 0.75 to 1 from the other edge. Any
        // origin but 0 counts as the far edge.
        if (m_fillOrigin == 0) high[axis] = amount; else low[axis] = 1.0f - amount;
        const glm::vec2 corners[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
        out_mesh.AddQuad({point(corners[0]), point(corners[1]), point(corners[2]), point(corners[3])},
                         {UVAt(uvs, corners[0]), UVAt(uvs, corners[1]), UVAt(uvs, corners[2]), UVAt(uvs, corners[3])},
                         in_colour);
        return;
    }
    // Radial: a fan from the centre, each ray cut at the rect's edge.
    const float startAngles[4] = {-0.5f * k_pi, 0.0f, 0.5f * k_pi, k_pi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(m_fillOrigin, 0, 3)];
    // A negative sweep turns clockwise. An amount of 0.25 is a quarter turn, drawn in 24 steps.
    const float sweep = (m_fillClockwise ? -2.0f : 2.0f) * k_pi * amount;
    const int steps = std::max(2, static_cast<int>(std::ceil(k_radialSteps * amount)));
    // Scales the ray until its longer component is 0.5, which puts it on the unit square's edge: 0
    // degrees gives (1, 0.5), 45 degrees gives (1, 1). The larger of the two is never near zero,
    // so the division holds.
    auto edge = [](float in_angle) {
        const glm::vec2 direction(std::cos(in_angle), std::sin(in_angle));
        const float t = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return glm::vec2(0.5f) + direction * t;
    };
    const uint32_t centre = out_mesh.AddVertex(point(glm::vec2(0.5f)), UVAt(uvs, glm::vec2(0.5f)), in_colour);
    uint32_t previous = 0;
    // Both ends are included: steps + 1 rim vertices make steps triangles, since the first vertex
    // has no predecessor to join.
    for (int i = 0; i <= steps; ++i) {
        const glm::vec2 fraction = edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        const uint32_t current = out_mesh.AddVertex(point(fraction), UVAt(uvs, fraction), in_colour);
        if (i > 0) out_mesh.AddTriangle(centre, previous, current);
        previous = current;
    }
}

// The render texture isn't registered here, so it has to be set from code with SetRenderTexture.
void RawImage::DescribeFields(FieldList<RawImage>& out_fields) {
    out_fields.Inherit<Graphic>().Add("m_texture", &RawImage::m_texture).Add("m_uvRect", &RawImage::m_uvRect);
}

unsigned RawImage::GetMainGLTexture() const { return m_renderTexture != nullptr ? m_renderTexture->GetGLTexture() : 0; }

void RawImage::PopulateMesh(UIMesh& out_mesh) {
    // Only the uv rect is tracked, as the texture itself doesn't affect the vertices.
    m_builtUVRect = m_uvRect;
    RectTransform* rectTransform = GetRectTransform();
    if (rectTransform == nullptr) return;
    const Rect rect = rectTransform->GetRect();
    const glm::vec2 min = rect.m_min, max = rect.GetMax();
    // Turns x, y, width, height into two corners: (0.5, 0, 0.5, 1) shows the right half. Nothing
    // is clamped, so values may leave the 0 to 1 range.
    const glm::vec2 uvMin(m_uvRect.x, m_uvRect.y), uvMax(m_uvRect.x + m_uvRect.z, m_uvRect.y + m_uvRect.w);
    out_mesh.AddQuad({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}},
                     {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}}, GetDrawColor());
}

} // namespace engine
