/*
 * Loads, paints and saves the texture that a head's strands are drawn from. The texture is split
 * into columns, and each column has a composite, a colour and a pattern region. Painting changes
 * rows of the colour or the pattern region, then composites the same rows into the one that is
 * shown. Row 0 is the tip and the root lies at Length, while the width profile is counted from the
 * root. The set loads its texture first, then the patterns, brushes and columns, because the
 * columns keep pointers into the set.
 */
#include "hair/texture/HairTextureSet.h"

#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace game {

// ---------------------------------------------------------------------------------------------
// Patterns

HairPatterns::HairPatterns(CustomisableTexture* in_atlas, int in_strandHeight) : m_strandHeight(std::max(in_strandHeight, 1)) {
    // Every type gets a slot, even without an atlas: its width profile and type are still filled
    // in, and only its pieces stay null. Slot() uses the same bound of 12.
    for (int type = 0; type < 12; ++type) {
        const HairPatternType patternType = static_cast<HairPatternType>(type);
        const std::size_t slot = static_cast<std::size_t>(type);
        std::vector<float>& widths = m_widths[slot];
        widths.resize(static_cast<std::size_t>(m_strandHeight));
        // The profile runs from 0 at the first entry to 1 at the last, so the divisor is the
        // height less one. A height of 1 would divide by zero, hence the minimum of 1.
        const float last = static_cast<float>(std::max(m_strandHeight - 1, 1));
        for (int k = 0; k < m_strandHeight; ++k) {
            widths[static_cast<std::size_t>(k)] = hair::EvaluateWidthCurve(patternType, static_cast<float>(k) / last);
        }
        m_patterns[slot].type = patternType;
        if (in_atlas == nullptr) continue;
        const std::string name = hair::PatternTypeName(patternType);
        // Atlas regions are placed from the top of their page; their arrays keep the pixels,
        // the piece's bottom row first (at the tip).
        const auto piece = [&](const char* in_suffix, int& out_height) -> TextureRegion* {
            TextureRegion* region = in_atlas->GetRegion(name + in_suffix);
            if (region == nullptr) {
                engine::Log::Warning("HairPatterns::HairPatterns", "the pattern atlas has no '{}{}'; that piece is left out", name, in_suffix);
                return nullptr;
            }
            region->rig = true;
            region->PrepareDefaultWorkRegion();
            // A region without pixels counts as a missing piece of height 0, so the painting code
            // has to test only the pointer.
            out_height = region->HasWorkArray() ? region->h : 0;
            return region->HasWorkArray() ? region : nullptr;
        };
        m_patterns[slot].root = piece(k_rootSuffix, m_rootHeights[slot]);
        m_patterns[slot].repeat = piece(k_repeatSuffix, m_repeatHeights[slot]);
        m_patterns[slot].end = piece(k_endSuffix, m_endHeights[slot]);
    }
}

// A type outside the table falls back to slot 0 instead of indexing past the arrays.
std::size_t HairPatterns::Slot(HairPatternType in_type) {
    const int index = static_cast<int>(in_type);
    return static_cast<std::size_t>(index >= 0 && index < 12 ? index : 0);
}

std::span<const float> HairPatterns::GetWidths(HairPatternType in_type) const { return m_widths[Slot(in_type)]; }

// Sets the zone heights apart from any pixels, so a column's root and end zones can be worked out
// without an atlas. Negative heights become 0.
void HairPatterns::SetPieceHeights(HairPatternType in_type, int in_root, int in_end) {
    m_rootHeights[Slot(in_type)] = std::max(in_root, 0);
    m_endHeights[Slot(in_type)] = std::max(in_end, 0);
}

// ---------------------------------------------------------------------------------------------
// Strand column

HairStrandColumn::HairStrandColumn(HairRegionRect in_composite, HairRegionRect in_colour, HairRegionRect in_pattern,
                                   const HairPatterns* in_patterns, int in_textureWidth, int in_textureHeight)
    : m_composite(in_composite), m_colour(in_colour), m_pattern(in_pattern), m_patterns(in_patterns),
      m_textureWidth(in_textureWidth), m_textureHeight(in_textureHeight) {
    // One width for each row of the column and at least one, so GetWidth always has an entry to
    // return.
    m_widths.assign(static_cast<std::size_t>(std::max(in_composite.m_h, 1)), 1.0f);
}

void HairStrandColumn::SetRegions(Regions in_regions, Brushes in_brushes) {
    // All or nothing: if one region, buffer or brush is missing, the column keeps none of them. A
    // half-filled set would let a paint step dereference null. Passing empty values is also how
    // UnloadTextures detaches a column.
    const bool complete = in_regions.m_composite != nullptr && in_regions.m_colour != nullptr && in_regions.m_pattern != nullptr &&
                          in_regions.m_buffers != nullptr && in_brushes.m_colour != nullptr && in_brushes.m_stripe != nullptr && in_brushes.m_pattern != nullptr &&
                          in_brushes.m_rootMask != nullptr;
    m_regions = complete ? in_regions : Regions{};
    m_brushes = complete ? in_brushes : Brushes{};
}

HairStrandColumn::PaintScope::PaintScope(HairStrandColumn& io_column) : m_column(io_column) {
    // Only the outermost scope lends the buffers, so painting methods can call each other freely.
    // The depth is raised before CanPaint is asked, which keeps it in step with the destructor.
    // The columns of a set share these three buffers, so two columns must not have a scope open at
    // once.
    if (m_column.m_paintDepth++ > 0 || !m_column.CanPaint()) return;
    const Regions& regions = m_column.m_regions;
    regions.m_composite->LendWorkStorage((*regions.m_buffers)[0]);
    regions.m_colour->LendWorkStorage((*regions.m_buffers)[1]);
    regions.m_pattern->LendWorkStorage((*regions.m_buffers)[2]);
}

HairStrandColumn::PaintScope::~PaintScope() {
    // The buffers go back when the last nested scope ends. The regions are read again here, so
    // SetRegions must not be called while a scope is open, or the storage would be taken from
    // other regions than it was lent to.
    if (--m_column.m_paintDepth > 0 || !m_column.CanPaint()) return;
    const Regions& regions = m_column.m_regions;
    regions.m_composite->TakeWorkStorage((*regions.m_buffers)[0]);
    regions.m_colour->TakeWorkStorage((*regions.m_buffers)[1]);
    regions.m_pattern->TakeWorkStorage((*regions.m_buffers)[2]);
}

// Only later composites use the new indexer; rows already composited keep their look until they
// are composited again.
void HairStrandColumn::InitTextureMode(HairTextureMode in_mode) {
    m_mode = in_mode;
    m_textureIndexer = in_mode == HairTextureMode::H_MIRRORED ? &TextureRegion::MirroredIndex : &TextureRegion::NormalIndex;
}

int HairStrandColumn::Rows(float in_fraction) const {
    // Rounds down: 0.5 of a 341-row column is 170. The result may be negative or beyond the column
    // on purpose, because callers need the true start to place a brush that is partly outside. The
    // bound of a million keeps the cast to int defined.
    const float rows = std::floor(static_cast<float>(GetHeight()) * in_fraction);
    // Beyond the column either way is clamped by the callers; NaN is no row at all.
    return std::isfinite(rows) ? static_cast<int>(std::clamp(rows, -1.0e6f, 1.0e6f)) : 0;
}

// Makes full-width rows available for work, from in_from up to but not including in_to. Work row 0
// is then column row in_from, which is why callers subtract y0 from their positions.
void HairStrandColumn::PrepareRows(TextureRegion& io_region, int in_from, int in_to) {
    io_region.PrepareWorkRegion(0, in_from, io_region.w, in_to - in_from, false);
}

namespace {

// The remainder of a negative number is negative in C++, so the count is added once more: -1 with
// a count of 4 gives -1, then 3. A count of zero or less gives 0 instead of a division by zero.
int Wrap(int in_value, int in_count) { return in_count > 0 ? ((in_value % in_count) + in_count) % in_count : 0; }

// Copies a style piece into the work rows of a pattern region through a one-column brush: work
// row r takes piece row (r + in_sourceRow) mod the piece's height and brush row r - in_toRow;
// the piece's columns are stretched over the region's width. Blends as the region brushes do:
// transparent pixels take the piece, others move towards it by the brush.
void CopyPiece(TextureRegion& io_target, const TextureRegion& in_piece, const TextureRegion::Brush& in_brush, int in_toRow,
               int in_sourceRow) {
    const std::span<Colour> work = io_target.GetWorkArray();
    const std::span<const Colour> source = in_piece.GetWorkArray();
    const int w = io_target.GetSubRegion().z;
    const int h = io_target.GetSubRegion().w;
    const int pw = in_piece.GetSubRegion().z;
    const int ph = in_piece.GetSubRegion().w;
    // With nothing to read or write the target stays unmarked. The size checks also guard the
    // modulo and the column division below.
    if (work.empty() || source.empty() || w <= 0 || pw <= 0 || ph <= 0 || in_brush.w <= 0) return;
    for (int r = 0; r < h; ++r) {
        const int brushRow = r - in_toRow;
        if (brushRow < 0 || brushRow >= in_brush.h) continue;
        // Only the first entry of a brush row is read, so the strength is the same across the
        // strand and changes only along it.
        const float b = in_brush.BrushArray[static_cast<std::size_t>(brushRow) * static_cast<std::size_t>(in_brush.w)];
        const Colour* from = source.data() + static_cast<std::ptrdiff_t>(Wrap(r + in_sourceRow, ph)) * pw;
        Colour* to = work.data() + static_cast<std::ptrdiff_t>(r) * w;
        for (int c = 0; c < w; ++c) {
            // Nearest column, without smoothing: a piece 4 wide on a region 8 wide is read as
            // columns 0, 0, 1, 1, 2, 2, 3, 3.
            const Colour& s = from[c * pw / w];
            Colour& d = to[c];
            // Colour and alpha move by different amounts. An empty target has no colour worth
            // mixing, so it takes the piece's colour whole, and an empty piece pixel must not tint
            // what is there. With an empty target, an opaque piece and a brush of 0.25, the result
            // has the full piece colour at alpha 0.25.
            const float t = d.a == 0.0f ? 1.0f : (s.a == 0.0f ? 0.0f : b);
            // Worked out before the colour blend, which also changes d.a by the wrong factor; the
            // line after the blend puts this value back.
            const float alpha = d.a + (s.a - d.a) * b;
            d = d + (s - d) * t;
            d.a = alpha;
        }
    }
    io_target.MarkWorkArrayModified();
}

} // namespace

// Starts the strand afresh: its regions are cleared, then styled and coloured with compositing
// off, and composited once at the end. A column that cannot paint still gets its length, styles
// and widths.
void HairStrandColumn::Init(float in_length, const Colours& in_colours, HairPatternType in_pattern) {
    const PaintScope scope(*this);
    const int height = GetHeight();
    Length = ClampRow(Rows(in_length));
    PatternOffset = 0;
    if (CanPaint()) {
        for (TextureRegion* region : {m_regions.m_colour, m_regions.m_pattern, m_regions.m_composite}) {
            PrepareRows(*region, 0, height);
            region->Clear();
            region->PushWorkArray(false);
        }
    }
    RootStyle = in_pattern;
    EndStyle = in_pattern;
    const std::span<const float> widths = m_patterns->GetWidths(in_pattern);
    // The whole profile is filled here, since styling writes widths only as far as Length. The
    // copy stops at the shorter of the two arrays.
    std::copy_n(widths.begin(), std::min(widths.size(), m_widths.size()), m_widths.begin());
    StyleRows(0, Length, 0.0f, 0.0f, in_pattern, false);
    // Colour covers the full column, past Length as well, while the composite below stops at
    // Length.
    Colour(in_colours, 0.0f, 1.0f, 0.0f, 0.0f, false);
    Composite(0, Length);
}

// The limits are fractions of the column's height, not of the strand's present length.
void HairStrandColumn::Style(float in_min, float in_max, float in_topFeather, float in_bottomFeather, HairPatternType in_type) {
    const PaintScope scope(*this);
    StyleRows(Rows(in_min), Rows(in_max), in_topFeather, in_bottomFeather, in_type, true);
}

void HairStrandColumn::StyleRows(int in_min, int in_max, float in_topFeather, float in_bottomFeather, HairPatternType in_type,
                                 bool in_composite) {
    const int y0 = ClampRow(in_min);
    const int y1 = ClampRow(in_max);
    const HairPatterns::Pattern& pattern = (*m_patterns)[in_type];
    if (CanPaint() && pattern.repeat != nullptr && y1 > y0 && in_max > in_min) {
        PrepareRows(*m_regions.m_pattern, y0, y1);
        // The brush is sized by the unclamped range, so a feather keeps its place when part of it
        // lies outside the column. For rows -10 to 30 the brush has 40 rows and starts at work row
        // -10, so row 0 takes brush row 10.
        const TextureRegion::Brush brush = TextureRegion::GenerateYFeatherBrush(1, in_max - in_min, in_topFeather, in_bottomFeather);
        CopyPiece(*m_regions.m_pattern, *pattern.repeat, brush, in_min - y0,
                  Wrap(in_min + PatternOffset, m_patterns->GetRepeatHeight(in_type)));
    }
    FinishStyle(y0, y1, in_type, in_composite);
}

void HairStrandColumn::Style(float in_pos, HairPatternType in_type) {
    const PaintScope scope(*this);
    const int height = m_brushes.m_pattern != nullptr ? m_brushes.m_pattern->h : 0;
    // Centres the brush on the position: at row 100 a brush of 40 rows starts at 80 and ends
    // before 120. Without a pattern brush the height is 0 and no rows are copied.
    const int s = Rows(in_pos) - height / 2;
    const int y0 = ClampRow(s);
    const int y1 = ClampRow(s + height);
    const HairPatterns::Pattern& pattern = (*m_patterns)[in_type];
    if (CanPaint() && pattern.repeat != nullptr && y1 > y0) {
        PrepareRows(*m_regions.m_pattern, y0, y1);
        // The piece is read by the strand's own row plus PatternOffset, not from the start of the
        // stroke, so neighbouring strokes of one style join without a seam.
        CopyPiece(*m_regions.m_pattern, *pattern.repeat, *m_brushes.m_pattern, s - y0,
                  Wrap(y0 + PatternOffset, m_patterns->GetRepeatHeight(in_type)));
    }
    FinishStyle(y0, y1, in_type, true);
}

void HairStrandColumn::FinishStyle(int in_y0, int in_y1, HairPatternType in_type, bool in_composite) {
    int y0 = in_y0;
    int y1 = in_y1;
    // Reaching the root zone repaints the root piece; starting in the end zone, the end piece.
    if (y1 >= Length - m_patterns->GetRootHeight(in_type)) {
        PaintRoot(in_type, false);
        y1 = Length;
    }
    if (y0 < m_patterns->GetEndHeight(in_type)) {
        PaintEnd(in_type, false);
        y0 = 0;
    }
    if (in_composite) Composite(y0, y1);
    const std::span<const float> widths = m_patterns->GetWidths(in_type);
    const int last = static_cast<int>(std::min(widths.size(), m_widths.size()));
    // Widths count from the root, rows from the tip, so the range is turned round: rows 100 to 200
    // of a strand of 200 set widths 0 to 99.
    for (int k = std::max(Length - y1, 0); k < std::min(Length - y0, last); ++k) {
        m_widths[static_cast<std::size_t>(k)] = widths[static_cast<std::size_t>(k)];
    }
}

void HairStrandColumn::PaintRoot(HairPatternType in_type, bool in_composite) {
    // Noted before the checks below, so the style is remembered even when there is no piece to
    // paint; Grow and CreateData read it later.
    RootStyle = in_type;
    const HairPatterns::Pattern& pattern = (*m_patterns)[in_type];
    const int r = Length - m_patterns->GetRootHeight(in_type);
    const int y0 = ClampRow(r);
    const int y1 = ClampRow(Length);
    if (!CanPaint() || pattern.root == nullptr || y1 <= y0) return;
    PrepareRows(*m_regions.m_pattern, y0, y1);
    // The bottom feather softens the edge where the root piece meets the hair below it; the top
    // gets none.
    CopyPiece(*m_regions.m_pattern, *pattern.root, TextureRegion::GenerateYFeatherBrush(1, y1 - y0, 0.0f, 0.15f), r - y0, 0);
    m_regions.m_pattern->PushWorkArray(false);
    if (in_composite) Composite(y0, y1);
}

// Repaints the tip in the style it already has, for hair whose end has lost its end piece.
void HairStrandColumn::Feather(bool in_composite) {
    const PaintScope scope(*this);
    PaintEnd(EndStyle, in_composite);
}

void HairStrandColumn::PaintEnd(HairPatternType in_type, bool in_composite) {
    EndStyle = in_type;
    const HairPatterns::Pattern& pattern = (*m_patterns)[in_type];
    // The end piece takes no more rows than the strand has: a piece of 30 on a strand of 12 paints
    // 12. A strand of length 0 gets no end.
    const int e = std::max(std::min(m_patterns->GetEndHeight(in_type), ClampRow(Length)), 0);
    if (!CanPaint() || pattern.end == nullptr || e <= 0) return;
    PrepareRows(*m_regions.m_pattern, 0, e);
    CopyPiece(*m_regions.m_pattern, *pattern.end, TextureRegion::GenerateYFeatherBrush(1, e, 0.2f, 0.0f), 0, 0);
    // So short that the tip reaches into the root piece: the root end is rounded off.
    if (Length - m_patterns->GetRootHeight(in_type) < e) ApplyRootMask(false);
    m_regions.m_pattern->PushWorkArray(false);
    if (in_composite) Composite(0, e);
}

void HairStrandColumn::ApplyRootMask(bool in_composite) {
    // The mask is dereferenced without a check, so the caller must have passed CanPaint first, as
    // PaintEnd has.
    const TextureRegion::Brush& mask = *m_brushes.m_rootMask;
    const int r = Length - mask.h;
    const int y0 = ClampRow(r);
    const int y1 = ClampRow(Length);
    if (y1 <= y0) return;
    PrepareRows(*m_regions.m_pattern, y0, y1);
    // On a strand shorter than the mask the offset is negative and the mask's lower rows fall
    // away: Length 20 and a mask of 64 rows give -44, so the mask still ends at the root.
    m_regions.m_pattern->EraserBrush(mask, 0, r - y0);
    m_regions.m_pattern->PushWorkArray(false);
    if (in_composite) Composite(y0, y1);
}

// Paints a band between two fractions of the column's height. As with styling, the brush spans the
// unclamped band and a negative offset shifts it, so the feathers do not shrink at the column's
// edge.
void HairStrandColumn::Colour(const Colours& in_colours, float in_min, float in_max, float in_topFeather, float in_bottomFeather,
                              bool in_composite) {
    const PaintScope scope(*this);
    const int a = Rows(in_min);
    const int b = Rows(in_max);
    const int y0 = ClampRow(a);
    const int y1 = ClampRow(b);
    if (!CanPaint() || y1 <= y0 || b <= a) return;
    TextureRegion& colour = *m_regions.m_colour;
    const TextureRegion::Brush brush = TextureRegion::GenerateYFeatherBrush(colour.w, b - a, in_topFeather, in_bottomFeather);
    PrepareRows(colour, y0, y1);
    colour.ColorGradientBandBrush(in_colours, brush, 0, a - y0, 0);
    colour.PushWorkArray(false);
    if (in_composite) Composite(y0, y1);
}

void HairStrandColumn::Colour(const Colours& in_colours, bool in_stripe, float in_pos, float in_extend, bool in_composite) {
    const PaintScope scope(*this);
    if (!CanPaint()) return;
    const TextureRegion::Brush& brush = in_stripe ? *m_brushes.m_stripe : *m_brushes.m_colour;
    // The brush is centred on the position and in_extend adds rows after it. At row 300, a brush
    // of 64 and an extension of 50 rows start at 268 and end before 268 + 64 + 50 = 382.
    const int s = Rows(in_pos) - brush.h / 2;
    // A negative extension counts as none, so it cannot shorten the brush.
    const int e = std::max(Rows(in_extend), 0);
    const int y0 = ClampRow(s);
    const int y1 = ClampRow(s + brush.h + e);
    if (y1 <= y0) return;
    TextureRegion& colour = *m_regions.m_colour;
    PrepareRows(colour, y0, y1);
    colour.ColorGradientBandBrush(in_colours, brush, 0, s - y0, e);
    colour.PushWorkArray(false);
    if (in_composite) Composite(y0, y1);
}

// Rebuilds the shown rows from the pattern and colour regions. It has to follow any change to
// either of them, or the strand goes on showing the old look.
void HairStrandColumn::Composite(int in_from, int in_to) {
    const int y0 = ClampRow(in_from);
    const int y1 = ClampRow(in_to);
    if (!CanPaint() || y1 <= y0) return;
    // Every composite entry is written from the other two: its rows are not read first.
    m_regions.m_composite->PrepareWorkRegionToOverwrite(0, y0, m_regions.m_composite->w, y1 - y0);
    // Both sources are prepared over the same rows as the composite, so that one work row means
    // the same strand row in all three.
    PrepareRows(*m_regions.m_colour, y0, y1);
    PrepareRows(*m_regions.m_pattern, y0, y1);
    m_regions.m_composite->CompositeWithColourLuminanceGradientPoint(*m_regions.m_pattern, *m_regions.m_colour,
                                                                     HairTextureSet::k_colorGradientLength, m_textureIndexer, {}, 0);
    m_regions.m_composite->PushWorkArray(false);
}

void HairStrandColumn::Cut(float in_newLength, bool in_feather) {
    const int rows = std::max(Rows(in_newLength), 0);
    // Cutting only shortens: an equal or longer length changes nothing, and no buffers are
    // borrowed for it.
    if (rows >= Length) return;
    const PaintScope scope(*this);
    // The old length is needed after Length changes. Cutting 100 rows to 60 moves rows 40 to 99
    // down to 0 to 59, clears 60 to 99 and adds 40 to PatternOffset, so the new row 0 still
    // matches the piece row it had as row 40.
    const int old = Length;
    if (CanPaint()) {
        // The tip rows go and the root end moves down, in all three regions.
        for (TextureRegion* region : {m_regions.m_colour, m_regions.m_pattern, m_regions.m_composite}) {
            PrepareRows(*region, 0, old);
            const std::span<game::Colour> work = region->GetWorkArray();
            const std::size_t width = static_cast<std::size_t>(region->w);
            // A region whose work array holds fewer rows than expected is skipped, as the copy
            // would run past its end.
            if (work.size() < static_cast<std::size_t>(old) * width) continue;
            // Source and target may overlap. A forward copy is right here because the target
            // starts before the source.
            std::copy(work.begin() + static_cast<std::ptrdiff_t>((old - rows) * width), work.begin() + static_cast<std::ptrdiff_t>(old * width),
                      work.begin());
            std::fill(work.begin() + static_cast<std::ptrdiff_t>(rows * width), work.begin() + static_cast<std::ptrdiff_t>(old * width),
                      game::Colour(0.0f));
            region->MarkWorkArrayModified();
            region->PushWorkArray(false);
        }
    }
    // The widths need no change: they are counted from the root, and a cut removes hair at the
    // tip.
    Length = rows;
    // The pattern keeps its place on the hair that is left.
    PatternOffset += old - rows;
    // The composite rows were moved with the others, so only the newly painted end has to be
    // composited.
    if (in_feather) PaintEnd(EndStyle, true);
}

void HairStrandColumn::Grow(float in_newLength) {
    // Growth stops at the top of the column. If the strand is already that long, nothing is
    // painted.
    const int rows = ClampRow(Rows(in_newLength));
    if (Length >= rows) return;
    const PaintScope scope(*this);
    // The new hair takes the colour found just below the old root piece.
    const int y0 = ClampRow(std::max(0, Length - m_patterns->GetRootHeight(RootStyle)));
    if (CanPaint()) {
        // Colour is laid up to the top of the column, not just to the new length.
        PrepareRows(*m_regions.m_colour, y0, GetHeight());
        m_regions.m_colour->SpreadRow(false);
        m_regions.m_colour->PushWorkArray(false);
    }
    const std::span<const float> widths = m_patterns->GetWidths(RootStyle);
    // Gives widths to the added length only. Those near the root are set again when StyleRows
    // finishes.
    for (int k = std::max(Length, 0); k < rows && k < static_cast<int>(widths.size()); ++k) {
        m_widths[static_cast<std::size_t>(k)] = widths[static_cast<std::size_t>(k)];
    }
    // Must be set before StyleRows, which finds the root zone from Length.
    Length = rows;
    // Starts at the foot of the old root piece so that repeating hair covers it. Growing from 100
    // to 150 with a root of 20 styles rows 80 to 149, and reaching the new Length then paints the
    // root on 130 to 149.
    StyleRows(y0, rows, 0.0f, 0.0f, RootStyle, true);
}

// Averages the single colour row at the position. If there is no such row, or the column cannot
// paint, the result is opaque black. The scope is opened here because reading pixels needs the
// lent buffers too.
glm::vec4 HairStrandColumn::GetAverageColour(float in_pos) {
    const int r = Rows(in_pos);
    const int y0 = ClampRow(r);
    const int y1 = ClampRow(r + 1);
    glm::vec4 average(0.0f);
    if (CanPaint() && y1 > y0) {
        const PaintScope scope(*this);
        PrepareRows(*m_regions.m_colour, y0, y1);
        average = m_regions.m_colour->GetAverageColour();
    }
    average.a = 1.0f;
    return average;
}

float HairStrandColumn::GetWidth(float in_p) const {
    const int last = static_cast<int>(m_widths.size()) - 1;
    // The position is a fraction of the whole profile, counted from the root, not of the present
    // length. With 5 entries, 0.5 gives 4 * 0.5 = 2, the middle one. Values outside 0 to 1 take
    // the nearest end, and a value that is not finite takes the root's width.
    const float scaled = static_cast<float>(last) * in_p;
    const int index = std::isfinite(scaled) ? std::clamp(static_cast<int>(scaled), 0, last) : 0;
    return m_widths[static_cast<std::size_t>(index)];
}

// Length and PatternOffset are saved in rows of this column. The number of widths saved beside
// them tells ApplyData how tall the column was.
HairStrandTexData HairStrandColumn::CreateData() const {
    HairStrandTexData data;
    data.RootStyle = static_cast<int32_t>(RootStyle);
    data.EndStyle = static_cast<int32_t>(EndStyle);
    data.Length = Length;
    data.PatternOffset = PatternOffset;
    data.WidthsBase64 = hair::EncodeWidths(m_widths);
    return data;
}

namespace {
HairPatternType StyleFromNumber(int32_t in_number) {
    // Checked before the cast, because the style later picks a pattern and a number from a record
    // can be anything.
    if (in_number >= 0 && in_number < static_cast<int32_t>(HairPatternType::COUNT)) return static_cast<HairPatternType>(in_number);
    engine::Log::Warning("HairStrandColumn::ApplyData", "unknown style {}; the strand is straight", in_number);
    return HairPatternType::Straight;
}
} // namespace

// Restores the numbers only and paints nothing; the pixels have to come from the texture itself.
// Bad values are replaced or clamped, so the result is always true.
bool HairStrandColumn::ApplyData(const HairStrandTexData& in_data) {
    const int height = static_cast<int>(m_widths.size());
    RootStyle = StyleFromNumber(in_data.RootStyle);
    EndStyle = StyleFromNumber(in_data.EndStyle);
    Length = in_data.Length;
    PatternOffset = in_data.PatternOffset;
    const std::span<const float> endWidths = m_patterns->GetWidths(EndStyle);
    // Laid down first as the fallback, in case the saved widths are missing or cannot be decoded.
    std::copy_n(endWidths.begin(), std::min(endWidths.size(), m_widths.size()), m_widths.begin());
    const std::optional<std::vector<float>> decoded = hair::DecodeWidths(in_data.WidthsBase64);
    if (decoded && !decoded->empty()) {
        const int count = static_cast<int>(decoded->size());
        if (count == height) {
            m_widths = *decoded;
        } else {
            // Saved at another resource level: resampled onto this column's rows.
            const float step = static_cast<float>(count) / static_cast<float>(height);
            float s = 0.0f;
            for (int i = 0; i < height; ++i, s += step) {
                // Both indices stop at the last value, so the final rows repeat it instead of
                // reading past the end.
                const int j = std::min(static_cast<int>(std::floor(s)), count - 1);
                const float a = (*decoded)[static_cast<std::size_t>(j)];
                const float b = (*decoded)[static_cast<std::size_t>(std::min(j + 1, count - 1))];
                m_widths[static_cast<std::size_t>(i)] = a + (b - a) * (s - static_cast<float>(j));
            }
            // Rows are converted by the same ratio: from 341 saved rows to 682 it is 2, and a
            // length of 200 becomes 400. Without decoded widths the old height is unknown, and
            // Length is only clamped.
            const float ratio = static_cast<float>(height) / static_cast<float>(count);
            Length = static_cast<int>(std::floor(ratio * static_cast<float>(Length)));
            PatternOffset = static_cast<int>(std::floor(ratio * static_cast<float>(PatternOffset)));
        }
    } else if (!in_data.WidthsBase64.empty()) {
        engine::Log::Warning("HairStrandColumn::ApplyData", "unreadable width profile; the end style's widths stay");
    }
    // Rows beyond the column (a damaged or foreign record) would paint outside it.
    Length = std::clamp(Length, 0, height);
    // No upper limit is needed, since the offset is wrapped by the piece's height when it is used.
    PatternOffset = std::max(PatternOffset, 0);
    return true;
}

// Returns x, y, width and height as fractions of the texture: a column at x 128 in a texture 2048
// wide starts at 0.0625. The minimum size of 1 avoids a division by zero.
glm::vec4 HairStrandColumn::GetCompositeUVRect() const {
    const float w = static_cast<float>(std::max(m_textureWidth, 1));
    const float h = static_cast<float>(std::max(m_textureHeight, 1));
    return {static_cast<float>(m_composite.m_x) / w, static_cast<float>(m_composite.m_y) / h,
            static_cast<float>(m_composite.m_w) / w, static_cast<float>(m_composite.m_h) / h};
}

glm::vec2 HairStrandColumn::GetOnePixel() const {
    return {1.0f / static_cast<float>(std::max(m_textureWidth, 1)), 1.0f / static_cast<float>(std::max(m_textureHeight, 1))};
}

// Measured against the column's full height, so it does not change when the strand is cut or
// grows.
float HairStrandColumn::GetRootPieceFraction() const {
    if (m_composite.m_h <= 0) return 0.0f;
    return static_cast<float>(m_patterns->GetRootHeight(RootStyle)) / static_cast<float>(m_composite.m_h);
}

// ---------------------------------------------------------------------------------------------
// Set

HairRegionRect HairTextureSet::ColumnRegion(int in_textureWidth, int in_textureHeight, int in_column, int in_kind) {
    // Whole-number division leaves spare pixels unused: a height of 2048 gives three bands of 682
    // rows and 2 left over. The bands are composite, colour and pattern, for kinds 0, 1 and 2.
    const int w = in_textureWidth / k_strandRegionCount;
    const int h = in_textureHeight / 3;
    // Columns 15 and 31 are double width and start one column early, over 14 and 30.
    const bool wide = in_column == 15 || in_column == 31;
    // With w = 64, column 15 starts at 14 * 64 = 896 and is 128 wide. It shares pixels with column
    // 14, so painting one of them changes the other.
    const int x = (wide ? in_column - 1 : in_column) * w;
    return {x, in_kind * h, wide ? 2 * w : w, h};
}

HairTextureSet::HairTextureSet(int in_textureWidth, int in_textureHeight, float in_referenceScale)
    : m_hairTextureWidth(in_textureWidth), m_hairTextureHeight(in_textureHeight),
      m_strandRegionWidth(in_textureWidth / k_strandRegionCount), m_strandRegionHeight(in_textureHeight / 3),
      m_colourBrushSize(static_cast<int>(std::floor(in_referenceScale * static_cast<float>(k_standardColourBrushSize)))),
      m_patternBrushSize(static_cast<int>(std::floor(in_referenceScale * static_cast<float>(k_standardPatternBrushSize)))) {
    // Loads no texture, so the columns have sizes and patterns' widths but no regions to paint.
    BuildStrands();
}

std::string hair::TextureCacheId(const std::string& in_path) {
    // Folder and extension are dropped, so dir/Hair12.png gives Hair12, and equal file names in
    // different folders share an id. A path with no real name, such as dir/.png, has the stem .png
    // and gives an empty id.
    std::string stem = std::filesystem::path(in_path).stem().string();
    return !stem.empty() && stem.front() == '.' ? std::string() : stem;
}

namespace {
// Scale of a resource level against the 2048 standard (0 medium, 1 high).
float LevelScale(int in_level) { return in_level >= 1 ? 1.0f : 0.5f; }
} // namespace

HairTextureSet::HairTextureSet(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                               const std::string& in_persistencePath, const std::string& in_patternPath, int in_level,
                               bool in_readOnly)
    : m_service(&io_service), m_label(CustomisableTextureService::NextOwnerLabel("HairTextureSet")) {
    // The texture comes first because the column size it sets is used for the brushes and columns
    // built by LoadPatterns.
    LoadTexture(in_sourcePath, in_persistencePath, in_level, in_readOnly);
    LoadPatterns(in_patternPath, LevelScale(in_level));
}

HairTextureSet::HairTextureSet(const std::string& in_patternPath, int in_level)
    : m_ownService(std::make_unique<CustomisableTextureService>()), m_service(m_ownService.get()),
      m_label(CustomisableTextureService::NextOwnerLabel("HairTextureSet")) {
    // With no source path LoadTexture makes a blank texture. The service belongs to this set, so
    // UploadChanges has to be called to run its late update.
    LoadTexture(std::string(), std::string(), in_level, false);
    LoadPatterns(in_patternPath, LevelScale(in_level));
}

void HairTextureSet::LoadTexture(const std::string& in_sourcePath, const std::string& in_persistencePath, int in_level,
                                 bool in_readOnly) {
    CustomisableTextureService& service = *m_service;
    const std::string sourceId = hair::TextureCacheId(in_sourcePath);
    const std::string savedId = hair::TextureCacheId(in_persistencePath);
    // The saved texture is looked for before the source, so a head that is already loaded with its
    // changes is preferred to the plain asset.
    CustomisableTexture* cached = !savedId.empty() ? service.TryGetTexture(savedId) : nullptr;
    if (cached == nullptr && !sourceId.empty()) cached = service.TryGetTexture(sourceId);
    const int size = in_level >= 1 ? k_standardHairTextureWidth : k_standardHairTextureWidth / 2;
    if (cached != nullptr) {
        // Shared with another set of the same character: held under this set's label as well,
        // so the other set's unload cannot destroy what this one draws.
        service.AddTextureReference(cached, m_label);
        m_customisable = cached;
    } else if (sourceId.empty()) {
        // With no source there is no shared id, so the set's own label names the blank texture.
        m_customisable = service.CreateOrLoadCustomisableTexture(m_label, m_label, size, size, Colour32{0, 0, 0, 0});
    } else {
        m_customisable = service.CreateOrLoadCustomisableTexture(
            m_label, sourceId, in_sourcePath, in_persistencePath,
            in_readOnly ? CustomisableTexture::AccessType::DISPLAY_ONLY : CustomisableTexture::AccessType::READ_WRITE);
        if (m_customisable != nullptr && m_customisable->w() <= 0) {
            // Neither a saved PNG nor a source asset: a blank texture the strands paint.
            service.RemoveTextureReference(m_customisable, m_label);
            // The reference to the empty texture is given up first, so the label holds only the
            // blank one made here.
            m_customisable = service.CreateOrLoadCustomisableTexture(m_label, size, size, sourceId, in_persistencePath,
                                                                     Colour32{0, 0, 0, 0});
        }
    }
    if (m_customisable == nullptr) {
        engine::Log::Error("HairTextureSet::HairTextureSet", "no hair texture for '{}'; the hair draws without one", in_sourcePath);
    } else {
        m_texture = m_customisable->texture();
        // The real texture size replaces the one expected from the level, and the column sizes
        // below follow from it.
        m_hairTextureWidth = m_customisable->w();
        m_hairTextureHeight = m_customisable->h();
    }
    const float scale = LevelScale(in_level);
    m_strandRegionWidth = m_hairTextureWidth / k_strandRegionCount;
    m_strandRegionHeight = m_hairTextureHeight / 3;
    m_colourBrushSize = static_cast<int>(std::floor(scale * static_cast<float>(k_standardColourBrushSize)));
    m_patternBrushSize = static_cast<int>(std::floor(scale * static_cast<float>(k_standardPatternBrushSize)));
    // A cached texture is taken to have its regions already, so they are made only by the set that
    // first loads it.
    if (m_customisable != nullptr && cached == nullptr) {
        // A region is named by its kind and column, such as Col3. BuildStrands looks regions up by
        // the same names, so the two prefix lists must stay alike.
        static constexpr const char* k_prefixes[] = {"Comp", "Col", "Patt"};
        for (int column = 0; column < k_strandRegionCount; ++column) {
            for (int kind = 0; kind < 3; ++kind) {
                const HairRegionRect rect = ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, column, kind);
                m_customisable->CreateOrGetRegion(rect.m_x, rect.m_y, rect.m_w, rect.m_h,
                                                  k_prefixes[kind] + std::to_string(column), false);
            }
        }
    }
}

void HairTextureSet::LoadPatterns(const std::string& in_patternPath, float in_scale) {
    const std::vector<CustomisableTexture*> pages = m_service->CreateOrLoadRigAtlasBasedCustomisableTextures(
        m_label, in_patternPath, true, in_scale, std::string(), std::nullopt, CustomisableTexture::AccessType::READ_WRITE);
    if (pages.empty()) {
        engine::Log::Error("HairTextureSet::LoadPatterns", "no pattern atlas at '{}'; the strands are not styled", in_patternPath);
    } else {
        m_patternTexture = pages.front();
        // One page holds every style; others would only be kept loaded.
        for (std::size_t i = 1; i < pages.size(); ++i) m_service->RemoveTextureReference(pages[i], m_label);
    }
    // Runs even when no atlas was found: the columns are then built with widths and colours but no
    // style pieces.
    BuildBrushes();
    BuildStrands();
}

void HairTextureSet::BuildBrushes() {
    const int w = m_strandRegionWidth;
    const float fw = static_cast<float>(w);
    const int c = m_colourBrushSize;
    // The brushes come in pairs, for a normal and a double-width column: 0 and 1 paint colour, 2
    // and 3 a stripe, 5 and 6 mask the root. Brush 4 stands alone, because style pieces use one
    // strength across the strand.
    m_brushes[0] = TextureRegion::GenerateRoundBrush(w, c, static_cast<float>(w / 4), fw, 1.0f, 1.0f, false);
    m_brushes[1] = TextureRegion::GenerateRoundBrush(2 * w, c, static_cast<float>(w / 2), fw, 1.0f, 1.0f, false);
    // A quarter-width stripe in the middle: with w = 64 it starts at 32 - 8 = 24 and is 16 wide.
    // The double-width one starts at 48 and is 32 wide.
    m_brushes[2] = TextureRegion::GenerateSingleStripeBrush(w, c, w / 2 - w / 8, w / 4);
    m_brushes[3] = TextureRegion::GenerateSingleStripeBrush(2 * w, c, w - w / 4, w / 2);
    m_brushes[4] = TextureRegion::GenerateYFeatherBrush(1, m_patternBrushSize, 0.5f, 0.5f);
    m_brushes[5] = TextureRegion::GenerateRoundBrush(w, w, 0.5f, 0.0f, static_cast<float>(w / 2), static_cast<float>(w / 2 + 2),
                                                     1.0f, 0.5f, true);
    m_brushes[6] = TextureRegion::GenerateRoundBrush(2 * w, w / 2, 0.5f, 0.0f, static_cast<float>(w / 2 - 1),
                                                     static_cast<float>(w / 2), 2.0f, 1.0f, true);
}

void HairTextureSet::BuildStrands() {
    // Replaced before the columns are made, since each of them points to it. They also point to
    // the brushes and work buffers, so the set must stay at one address while they live.
    m_patterns.emplace(m_patternTexture, std::max(m_strandRegionHeight, 1));
    // Rebuilding drops each column's length, styles and widths, and pointers from FindStrand no
    // longer hold.
    m_strands.clear();
    m_strands.reserve(k_strandRegionCount);
    static constexpr const char* k_prefixes[] = {"Comp", "Col", "Patt"};
    for (int i = 0; i < k_strandRegionCount; ++i) {
        m_strands.emplace_back(ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 0),
                               ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 1),
                               ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 2), &*m_patterns,
                               m_hairTextureWidth, m_hairTextureHeight);
        // A display-only texture (a read-only head) is shown as it is, never painted.
        if (m_customisable == nullptr || m_customisable->GetAccess() != CustomisableTexture::AccessType::READ_WRITE) continue;
        HairStrandColumn::Regions regions;
        TextureRegion** slots[] = {&regions.m_composite, &regions.m_colour, &regions.m_pattern};
        for (int kind = 0; kind < 3; ++kind) *slots[kind] = m_customisable->GetRegion(k_prefixes[kind] + std::to_string(i));
        // A colour region wider than a column is a double-width strand.
        const std::size_t wide = regions.m_colour != nullptr && regions.m_colour->w != m_strandRegionWidth ? 1 : 0;
        regions.m_buffers = &m_workBuffers;
        // The wide flag picks the second brush of each pair: 1, 3 and 6 for a double-width column,
        // 0, 2 and 5 otherwise. If a region was not found, SetRegions leaves the column
        // unpaintable.
        m_strands.back().SetRegions(regions, {&m_brushes[wide], &m_brushes[2 + wide], &m_brushes[4], &m_brushes[5 + wide]});
    }
}

// The destructor body runs before the members are destroyed, so a service owned by the set is
// still there to take the references back.
HairTextureSet::~HairTextureSet() { UnloadTextures(); }

// Does nothing when the service is shared; only a service owned by this set is updated from here.
void HairTextureSet::UploadChanges() {
    if (m_ownService != nullptr) m_ownService->ServiceLateUpdate();
}

bool HairTextureSet::IsBlank() const {
    // A set without a texture counts as blank too.
    return m_customisable == nullptr || m_customisable->GetInstantiation() == CustomisableTexture::InstantiationType::BLANK;
}

bool HairTextureSet::Save() { return m_customisable != nullptr && m_customisable->SavePersistentTexture(); }

void HairTextureSet::UnloadTextures() {
    // Columns let go of their regions before the references are given back, so none keeps a
    // pointer into a texture that may be destroyed. Their lengths, styles and widths stay.
    for (HairStrandColumn& column : m_strands) column.SetRegions({}, {});
    if (m_patternTexture != nullptr) {
        m_service->RemoveTextureReference(m_patternTexture, m_label);
        m_patternTexture = nullptr;
    }
    // The pointers are cleared after release, so a second call, such as the destructor's after an
    // explicit unload, releases nothing twice.
    if (m_customisable == nullptr) return;
    m_service->RemoveTextureReference(m_customisable, m_label);
    m_customisable = nullptr;
    m_texture.reset();
}

// The pointer leads into the set's own list and is valid only until the columns are rebuilt or the
// set is destroyed. Callers must expect null for an index out of range.
HairStrandColumn* HairTextureSet::FindStrand(int in_index) {
    if (in_index < 0 || in_index >= GetStrandCount()) {
        engine::Log::Warning("HairTextureSet::FindStrand", "no strand column {} (of {}); the strand draws without one",
                             in_index, GetStrandCount());
        return nullptr;
    }
    return &m_strands[static_cast<std::size_t>(in_index)];
}

} // namespace game
