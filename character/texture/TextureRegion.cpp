/*
 * Edits a rectangle of a texture through a float copy of its pixels. A prepare call first settles
 * the array of the previous sub-rectangle, then moves the sub-rectangle and pulls or blanks an
 * array for it. Painting code changes that array and marks it modified, and a push writes it to
 * wherever the sub-rectangle then points and marks the texture. So the sub-rectangle must stay put
 * between a pull and its push, unless, as in BlitInternal, the move is the copy itself. The blits
 * bypass the array and write to the texture at once.
 */
#include "character/texture/TextureRegion.h"

#include "character/texture/CustomisableTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace game {

// The sub-rectangle starts as the whole region, without a work array. `rig` is no parameter and
// stays false until set from outside.
TextureRegion::TextureRegion(std::string in_name, CustomisableTexture* in_texture, int in_x, int in_y, int in_w,
                             int in_h, bool /*in_readOnly*/, bool in_rotated)
    : name(std::move(in_name)), x(in_x), y(in_y), w(in_w), h(in_h), rotated(in_rotated),
      TexWidth(in_texture != nullptr ? in_texture->w() : 0), TexHeight(in_texture != nullptr ? in_texture->h() : 0),
      m_texture(in_texture), m_subW(in_w), m_subH(in_h) {}

// ---- Work array -----------------------------------------------------------------------------

glm::vec4 TextureRegion::UVs() const {
    if (m_texture == nullptr || m_texture->GetPixelWidth() <= 0 || m_texture->GetPixelHeight() <= 0) return {};
    const float scale = m_texture->GetScale();
    const float tw = static_cast<float>(m_texture->GetPixelWidth());
    const float th = static_cast<float>(m_texture->GetPixelHeight());
    const float v = rig ? (th - static_cast<float>(y) - static_cast<float>(h)) / th : scale * static_cast<float>(y) / th;
    return {scale * static_cast<float>(x) / tw, v, scale * static_cast<float>(w) / tw, scale * static_cast<float>(h) / th};
}

void TextureRegion::SetSubRegion(int in_x, int in_y, int in_w, int in_h) {
    m_subX = in_x;
    m_subY = in_y;
    m_subW = in_w;
    m_subH = in_h;
}

void TextureRegion::SetSubRegionNormalized(float in_x, float in_y, float in_w, float in_h) {
    // Origin and size are floored separately: on a region 5 wide, 0.5 and 0.5 give column 2 and
    // width 2.
    SetSubRegion(NormalizedFloatToPixelX(in_x), NormalizedFloatToPixelY(in_y), NormalizedFloatToPixelX(in_w),
                 NormalizedFloatToPixelY(in_h));
}

int TextureRegion::NormalizedFloatToPixelX(float in_f) const {
    // Floor and a bare cast differ below zero: -1.5 becomes -2, not -1.
    return static_cast<int>(std::floor(static_cast<float>(w) * in_f));
}
int TextureRegion::NormalizedFloatToPixelY(float in_f) const {
    return static_cast<int>(std::floor(static_cast<float>(h) * in_f));
}

int TextureRegion::LowerRow() const {
    if (!rig) return y;
    // With a texture 1024 high, y 100 and h 50, the block's lowest row is 1024 - 100 - 50 = 874.
    return (m_texture != nullptr ? m_texture->GetPixelHeight() : 0) - y - h;
}

// Edits not yet pushed are lost, since the array is read afresh from the texture.
void TextureRegion::PullWorkArray() {
    m_workModified = false;
    // A texture that cannot be read leaves the region without a work array.
    m_hasWorkArray = m_texture != nullptr &&
                     m_texture->ReadBlock(x + m_subX, LowerRow() + m_subY, m_subW, m_subH, m_workArray);
    if (!m_hasWorkArray) m_workArray.clear();
}

bool TextureRegion::PushWorkArray(bool in_dispose) {
    if (!m_hasWorkArray) return false;
    bool written = false;
    // An array that was only read is not written, so looking at pixels does not mark the texture
    // for an upload.
    if (m_workModified && m_texture != nullptr) {
        m_texture->WriteBlock(x + m_subX, LowerRow() + m_subY, m_subW, m_subH, m_workArray);
        m_texture->MarkTextureModified();
        written = true;
    }
    m_workModified = false;
    if (in_dispose) DiscardWorkArray();
    return written;
}

bool TextureRegion::DiscardWorkArray() {
    if (!m_hasWorkArray) return false;
    m_workArray.clear();
    m_hasWorkArray = false;
    m_workModified = false;
    return true;
}

std::span<Colour> TextureRegion::GetWorkArray() {
    return m_hasWorkArray ? std::span<Colour>(m_workArray) : std::span<Colour>();
}
std::span<const Colour> TextureRegion::GetWorkArray() const {
    return m_hasWorkArray ? std::span<const Colour>(m_workArray) : std::span<const Colour>();
}

void TextureRegion::MarkWorkArrayModified() {
    // Keeps the rule that a modified flag implies an array to push.
    if (m_hasWorkArray) m_workModified = true;
}

bool TextureRegion::LeaveWorkRegion(int in_x, int in_y, int in_w, int in_h, bool in_discard) {
    if (!m_hasWorkArray) return false;
    if (m_subX == in_x && m_subY == in_y && m_subW == in_w && m_subH == in_h) return true;
    // Edits to a texture that is not READ_WRITE are dropped instead of pushed.
    const bool writable = m_texture != nullptr && m_texture->GetAccess() == CustomisableTexture::AccessType::READ_WRITE;
    if (in_discard || !writable) DiscardWorkArray();
    else PushWorkArray(true);
    return false;
}

void TextureRegion::PrepareWorkRegion(int in_x, int in_y, int in_w, int in_h, bool in_discard) {
    // Runs before SetSubRegion because the push inside it still needs the old sub-rectangle.
    if (LeaveWorkRegion(in_x, in_y, in_w, in_h, in_discard)) {
        // On the same sub-rectangle unpushed edits survive, unless in_discard asks for the
        // texture's own pixels back.
        if (in_discard && m_workModified) PullWorkArray();
        return;
    }
    SetSubRegion(in_x, in_y, in_w, in_h);
    PullWorkArray();
}

void TextureRegion::PrepareWorkRegionToOverwrite(int in_x, int in_y, int in_w, int in_h) {
    if (LeaveWorkRegion(in_x, in_y, in_w, in_h, false)) return;
    SetSubRegion(in_x, in_y, in_w, in_h);
    m_workModified = false;
    // As a pull would: no array for a texture that cannot be read.
    m_hasWorkArray = m_texture != nullptr && m_texture->texture() != nullptr && m_texture->texture()->IsReadable() &&
                     in_w >= 0 && in_h >= 0;
    // A later push writes the whole array, so an entry the caller leaves unwritten would reach the
    // texture as transparent.
    if (m_hasWorkArray) m_workArray.assign(static_cast<std::size_t>(in_w) * static_cast<std::size_t>(in_h), Colour(0.0f));
    else m_workArray.clear();
}

void TextureRegion::PrepareWorkRegionNormalized(float in_x, float in_y, float in_w, float in_h, bool in_discard) {
    PrepareWorkRegion(NormalizedFloatToPixelX(in_x), NormalizedFloatToPixelY(in_y), NormalizedFloatToPixelX(in_w),
                      NormalizedFloatToPixelY(in_h), in_discard);
}

void TextureRegion::PrepareDefaultWorkRegion() { PrepareWorkRegion(0, 0, w, h, false); }

void TextureRegion::TakeWorkStorage(std::vector<Colour>& io_storage) {
    // The push must come before the swap, which takes the pixels away. Without an array this does
    // nothing and only spare capacity changes hands.
    PushWorkArray(true);
    m_workArray.swap(io_storage);
    m_workArray.clear();
}

void TextureRegion::LendWorkStorage(std::vector<Colour>& io_storage) {
    // Swapping now would replace live pixels with the contents of the lent buffer.
    if (m_hasWorkArray) return;
    m_workArray.swap(io_storage);
    m_workArray.clear();
}

// ---- Copies and blits -------------------------------------------------------------------------

bool TextureRegion::BlitInternal(int in_fromX, int in_fromY, int in_toX, int in_toY, int in_w, int in_h) {
    // The source is read into the array before anything is written, so the two rectangles may
    // overlap. The array is kept and afterwards stands for the target rectangle.
    PrepareWorkRegion(in_fromX, in_fromY, in_w, in_h, false);
    SetSubRegion(in_toX, in_toY, in_w, in_h);
    // Nothing was painted, but a push skips an array that is not marked.
    MarkWorkArrayModified();
    PushWorkArray(false);
    return true;
}

bool TextureRegion::BlitArray(std::span<const Colour> in_array, int in_toX, int in_toY, int in_w, int in_h) {
    if (m_texture == nullptr) return true;
    // A work array pulled earlier does not see these pixels, and pushing it later would cover them
    // where the two overlap.
    m_texture->WriteBlock(in_toX, in_toY, in_w, in_h, in_array);
    m_texture->MarkTextureModified();
    return true;
}

bool TextureRegion::BlitTextureToFullRegion(std::span<const Colour32> in_pixels) {
    if (m_texture == nullptr) return true;
    if (in_pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(std::max(h, 0))) {
        engine::Log::Error("TextureRegion::BlitTextureToFullRegion",
                           "region '{}' is {}x{} but the image has {} pixels; region left unchanged", name, w, h,
                           in_pixels.size());
        // True does not mean that pixels were written: a missing texture or a wrong size gives it
        // too.
        return true;
    }
    const int th = m_texture->GetPixelHeight();
    if (!rotated) {
        m_texture->WriteBlock32(x, th - y - h, w, h, in_pixels);
    } else {
        const std::vector<Colour32> turned = CreateRotated90AntiClockwise(in_pixels, w, h);
        // The turned block is h wide and w high, so w sets its lower row. In a texture 256 high,
        // with y 10, w 40 and h 20, it starts at row 206, against 226 unrotated.
        m_texture->WriteBlock32(x, th - y - w, h, w, turned);
    }
    m_texture->MarkTextureModified();
    return true;
}

bool TextureRegion::BlitColourToFullRegion(Colour32 in_fillColour) {
    if (m_texture == nullptr) return true;
    const int blockW = rotated ? h : w;
    const int blockH = rotated ? w : h;
    const std::vector<Colour32> block(static_cast<std::size_t>(std::max(blockW, 0)) * std::max(blockH, 0), in_fillColour);
    m_texture->WriteBlock32(x, m_texture->GetPixelHeight() - y - blockH, blockW, blockH, block);
    m_texture->MarkTextureModified();
    return true;
}

std::vector<Colour32> TextureRegion::CreateRotated90AntiClockwise(std::span<const Colour32> in_pixels, int in_w,
                                                                  int in_h) {
    std::vector<Colour32> turned(in_pixels.size());
    if (in_pixels.size() != static_cast<std::size_t>(in_w) * static_cast<std::size_t>(std::max(in_h, 0))) return turned;
    for (int r = 0; r < in_h; ++r) {
        // Column c, row r moves to column in_h - 1 - r, row c. In a 3 x 2 image the lower left
        // pixel, index 0, lands at index 1, the lower right of the 2 x 3 result.
        for (int c = 0; c < in_w; ++c) turned[(in_h - 1 - r) + c * in_h] = in_pixels[c + r * in_w];
    }
    return turned;
}

bool TextureRegion::CopyFrom(TextureRegion& in_region) {
    // If the source already holds its whole region, its unpushed edits are copied too.
    in_region.PrepareWorkRegion(0, 0, in_region.w, in_region.h, false);
    // The source's array goes straight into this region's sub-rectangle; the source keeps it.
    if (m_texture != nullptr) {
        if (m_subW != in_region.w || m_subH != in_region.h) {
            engine::Log::Error("TextureRegion::CopyFrom", "'{}' ({}x{}) cannot take '{}' ({}x{}); nothing copied", name,
                               m_subW, m_subH, in_region.name, in_region.w, in_region.h);
            return true;
        }
        m_texture->WriteBlock(x + m_subX, LowerRow() + m_subY, m_subW, m_subH, in_region.m_workArray);
        m_texture->MarkTextureModified();
    }
    // This region's own array no longer matches the texture, so it goes, along with any unpushed
    // edits.
    DiscardWorkArray();
    return true;
}

// ---- Whole-array operations ---------------------------------------------------------------------

bool TextureRegion::Clear() { return Clear(Colour(0.0f)); }

bool TextureRegion::Clear(const Colour& in_colour) {
    if (!m_hasWorkArray) return false;
    std::fill(m_workArray.begin(), m_workArray.end(), in_colour);
    MarkWorkArrayModified();
    return true;
}

bool TextureRegion::SpreadRow(bool in_negative) {
    if (m_hasWorkArray && m_subH > 0 && m_subW > 0) {
        const int source = in_negative ? m_subH - 1 : 0;
        const auto first = m_workArray.begin() + static_cast<std::ptrdiff_t>(source) * m_subW;
        for (int r = 0; r < m_subH; ++r) {
            // The source row is skipped because std::copy must not start writing inside the range
            // it reads.
            if (r != source) std::copy(first, first + m_subW, m_workArray.begin() + static_cast<std::ptrdiff_t>(r) * m_subW);
        }
    }
    MarkWorkArrayModified();
    return true;
}

Colour TextureRegion::GetAverageColour() const {
    if (m_workArray.empty()) return Colour(0.0f);
    // Summed in double so that large arrays do not lose small values. Alpha is averaged but does
    // not weight the colour: opaque red and transparent black give (0.5, 0, 0, 0.5).
    glm::dvec4 sum(0.0);
    for (const Colour& c : m_workArray) sum += glm::dvec4(c);
    return Colour(sum / static_cast<double>(m_workArray.size()));
}

} // namespace game
