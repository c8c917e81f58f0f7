/*
 * Keeps a character's stubble in a texture of two stacked regions and mirrors the painted one into
 * a third, the display region handed in by the caller. A stroke prepares one rectangle in the
 * three regions, changes the saved region with the pattern as guide, copies the result to the
 * display and pushes both. Initialize fills or restores the display before painting starts.
 * Display-only mode, or having no texture, turns painting off, while sampling reads the display
 * region alone.
 */
#include "hair/stubble/HairStubbleTexture.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "hair/texture/HairTextureSet.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

HairStubbleTexture::HairStubbleTexture(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                                       const std::string& in_persistencePath, TextureRegion& in_target, bool in_displayOnly)
    : m_service(&io_service), m_label(CustomisableTextureService::NextOwnerLabel("HairStubbleTexture")),
      m_display(&in_target), m_width(in_target.w), m_height(in_target.h), m_displayOnly(in_displayOnly) {
    // Without a save of her own, the character's stubble is known by its source.
    std::string cacheId = hair::TextureCacheId(in_persistencePath);
    if (cacheId.empty()) cacheId = hair::TextureCacheId(in_sourcePath);
    m_texture = io_service.CreateOrLoadCustomisableTexture(m_label, cacheId, in_sourcePath, in_persistencePath,
                                                           CustomisableTexture::AccessType::READ_WRITE);
    // A texture without width is how a load that found nothing shows itself. Its reference is
    // given back before the same label and cache id are used to ask for a blank one.
    if (m_texture != nullptr && m_texture->w() <= 0) {
        // Neither a saved PNG nor a source asset: a blank texture, painted from the pattern.
        io_service.RemoveTextureReference(m_texture, m_label);
        m_texture = io_service.CreateOrLoadCustomisableTexture(m_label, m_width, 2 * m_height, cacheId, in_persistencePath,
                                                               Colour32{0, 0, 0, 0});
    }
    if (m_texture == nullptr) {
        engine::Log::Error("HairStubbleTexture::HairStubbleTexture", "no stubble texture for '{}'; the stubble cannot be painted",
                           in_persistencePath);
        // The pattern and saving regions stay null on this path, so the flag, like the null
        // texture, keeps Initialize, Colour and Alpha from reaching them.
        m_displayOnly = true;
        return;
    }
    // Resampling comes before the regions are cut, because their rectangles are counted in pixels
    // of the final size. For a 256 by 128 target the texture becomes 256 by 256, with the pattern
    // from row 0 and the saved half from row 128.
    if (m_texture->w() != m_width || m_texture->h() != 2 * m_height) m_texture->ResampleTextureWithSize(m_width, 2 * m_height);
    if (m_displayOnly) m_texture->ConvertToDisplayOnly();
    m_pattern = m_texture->CreateOrGetRegion(0, 0, m_width, m_height, k_regionPattern, false);
    m_saving = m_texture->CreateOrGetRegion(0, m_height, m_width, m_height, k_regionSaving, false);
    m_display->rig = true;
    m_alphaBrush = TextureRegion::GenerateRoundBrush(96, m_height, 48.0f, 48.0f, 1.0f, 1.0f, false);
    m_colorBrush = TextureRegion::GenerateRoundBrush(96, m_height, 24.0f, 48.0f, 1.0f, 1.0f, false);
}

void HairStubbleTexture::Initialize(std::span<const glm::vec4> in_colours, bool in_forceNew) {
    if (m_displayOnly || m_texture == nullptr) return;
    if (in_forceNew || m_texture->GetInstantiation() == CustomisableTexture::InstantiationType::BLANK) {
        m_pattern->PrepareDefaultWorkRegion();
        m_display->PrepareDefaultWorkRegion();
        m_saving->PrepareDefaultWorkRegion();
        // Both fills use the same pattern and colours, so what is shown and what would be saved
        // start out equal.
        m_display->ColorIndexedFill(*m_pattern, in_colours);
        m_saving->ColorIndexedFill(*m_pattern, in_colours);
        m_display->PushWorkArray(false);
        m_saving->PushWorkArray(false);
        return;
    }
    // The saved stubble back into the body atlas.
    m_saving->PrepareDefaultWorkRegion();
    m_display->PrepareDefaultWorkRegion();
    const std::span<const game::Colour> saved = std::as_const(*m_saving).GetWorkArray();
    const std::span<game::Colour> shown = m_display->GetWorkArray();
    // The smaller of the two sizes bounds the copy, so neither work array is overrun if they
    // differ. The pixels are written straight through the span, so the region is then marked
    // modified before the push.
    std::copy_n(saved.begin(), std::min(saved.size(), shown.size()), shown.begin());
    m_display->MarkWorkArrayModified();
    m_display->PushWorkArray(false);
    m_display->PullWorkArray();
}

// The rectangle is clipped to the region, and the answer is zero or negative where the brush hangs
// over the left or top edge. With a 256 by 128 region, a 96 by 96 brush and uv (0.1, 0.5), the
// centre is (25, 64) and the corner (-23, 16); the rectangle runs from (0, 16) to (73, 112) and
// the answer is (-23, 0).
glm::ivec2 HairStubbleTexture::PrepareRectangle(const TextureRegion::Brush& in_brush, glm::vec2 in_uv) {
    const int cx = static_cast<int>(std::floor(in_uv.x * static_cast<float>(m_width)));
    const int cy = static_cast<int>(std::floor(in_uv.y * static_cast<float>(m_height)));
    const int cornerX = cx - in_brush.w / 2;
    const int cornerY = cy - in_brush.h / 2;
    const int x0 = std::clamp(cornerX, 0, m_width);
    const int x1 = std::clamp(cx + in_brush.w / 2, 0, m_width);
    const int y0 = std::clamp(cornerY, 0, m_height);
    const int y1 = std::clamp(cy + in_brush.h / 2, 0, m_height);
    // The three work regions must cover the same rectangle, since the brush calls that follow
    // combine them using a single offset.
    for (TextureRegion* region : {m_pattern, m_display, m_saving}) region->PrepareWorkRegion(x0, y0, x1 - x0, y1 - y0, false);
    return {cornerX - x0, cornerY - y0};
}

void HairStubbleTexture::PushPaint() {
    m_saving->PushWorkArray(false);
    m_display->PushWorkArray(false);
}

void HairStubbleTexture::Colour(std::span<const glm::vec4> in_palette, glm::vec2 in_uv) {
    if (m_displayOnly || m_texture == nullptr) return;
    const glm::ivec2 at = PrepareRectangle(m_colorBrush, in_uv);
    m_saving->ColorIndexPersistantAlphaBrush(*m_pattern, in_palette, m_colorBrush, at.x, at.y, 0, false);
    // The display takes its pixels from the saved region, so this has to follow the brush above;
    // the other way round it would show the state before the stroke.
    m_display->ArrayBrush(*m_saving, m_colorBrush, at.x, at.y, 0, false);
    PushPaint();
}

void HairStubbleTexture::Alpha(float in_alpha, glm::vec2 in_uv) {
    if (m_displayOnly || m_texture == nullptr) return;
    const glm::ivec2 at = PrepareRectangle(m_alphaBrush, in_uv);
    m_saving->AlphaMaskedBrush(*m_pattern, in_alpha, m_alphaBrush, at.x, at.y);
    m_display->ArrayBrush(*m_saving, m_alphaBrush, at.x, at.y, 0, false);
    PushPaint();
}

// Averages up to 4 by 4 pixels around the point, fewer at an edge: at uv (0, 0) a 2 by 2 corner is
// left. A point far enough outside leaves an empty rectangle and answers zero.
glm::vec4 HairStubbleTexture::GetAverageColour(glm::vec2 in_uv) {
    const int cx = static_cast<int>(std::floor(in_uv.x * static_cast<float>(m_width)));
    const int cy = static_cast<int>(std::floor(in_uv.y * static_cast<float>(m_height)));
    const int x0 = std::clamp(cx - 2, 0, m_width);
    const int x1 = std::clamp(cx + 2, 0, m_width);
    const int y0 = std::clamp(cy - 2, 0, m_height);
    const int y1 = std::clamp(cy + 2, 0, m_height);
    if (x1 <= x0 || y1 <= y0) return glm::vec4(0.0f);
    m_display->PrepareWorkRegion(x0, y0, x1 - x0, y1 - y0, false);
    glm::vec4 average = m_display->GetAverageColour();
    // Alpha becomes a yes or no answer: an average of 0.04 counts as bare, 0.06 as stubble. The
    // colour channels stay as averaged.
    average.a = average.a > 0.05f ? 1.0f : 0.0f;
    return average;
}

bool HairStubbleTexture::Save() { return m_texture != nullptr && m_texture->SavePersistentTexture(); }

void HairStubbleTexture::ConvertToDisplayOnly() {
    if (m_displayOnly || m_texture == nullptr) return;
    m_displayOnly = true;
    m_texture->ConvertToDisplayOnly();
}

void HairStubbleTexture::UnloadTextures() {
    if (m_texture == nullptr) return;
    m_service->RemoveTextureReference(m_texture, m_label);
    m_texture = nullptr;
    // Both regions were obtained from the texture just released, so they are dropped with it. The
    // display region came from the caller and is kept. A second call returns early on the null
    // texture.
    m_pattern = m_saving = nullptr;
}

} // namespace game
