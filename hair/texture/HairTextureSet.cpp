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

HairPatterns::HairPatterns(int in_strandHeight) : m_strandHeight(std::max(in_strandHeight, 1)) {
    for (int type = 0; type < 12; ++type) {
        std::vector<float>& widths = m_widths[static_cast<std::size_t>(type)];
        widths.resize(static_cast<std::size_t>(m_strandHeight));
        const float last = static_cast<float>(std::max(m_strandHeight - 1, 1));
        for (int k = 0; k < m_strandHeight; ++k) {
            widths[static_cast<std::size_t>(k)] = hair::EvaluateWidthCurve(static_cast<HairPatternType>(type), static_cast<float>(k) / last);
        }
    }
}

std::size_t HairPatterns::Slot(HairPatternType in_type) {
    const int index = static_cast<int>(in_type);
    return static_cast<std::size_t>(index >= 0 && index < 12 ? index : 0);
}

std::span<const float> HairPatterns::GetWidths(HairPatternType in_type) const { return m_widths[Slot(in_type)]; }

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
    m_widths.assign(static_cast<std::size_t>(std::max(in_composite.m_h, 1)), 1.0f);
}

void HairStrandColumn::Init(float in_length, const Colours& in_colours, HairPatternType in_pattern) {
    m_colours = in_colours;
    const int height = GetHeight();
    Length = std::clamp(static_cast<int>(std::floor(static_cast<float>(height) * in_length)), 0, height);
    PatternOffset = 0;
    RootStyle = in_pattern;
    EndStyle = in_pattern;
    const std::span<const float> widths = m_patterns->GetWidths(in_pattern);
    std::copy_n(widths.begin(), std::min(widths.size(), m_widths.size()), m_widths.begin());
    PaintComposite(0, height);
}

void HairStrandColumn::SetTexture(engine::Texture* in_texture, std::function<void()> in_modified) {
    m_texture = in_texture;
    m_modified = std::move(in_modified);
}

void HairStrandColumn::Cut(float in_newLength, bool /*in_feather*/) {
    const int rows = std::max(static_cast<int>(std::floor(static_cast<float>(GetHeight()) * in_newLength)), 0);
    if (rows >= Length) return;
    const int old = Length;
    // The tip rows go; the root end moves down; the pattern keeps its place on the hair left.
    for (int row = 0; row < rows; ++row) CopyRow(old - rows + row, row);
    for (int row = rows; row < old; ++row) CopyRow(-1, row);
    PatternOffset += old - rows;
    Length = rows;
    RowsChanged();
}

void HairStrandColumn::Grow(float in_newLength) {
    const int height = GetHeight();
    const int rows = std::clamp(static_cast<int>(std::floor(static_cast<float>(height) * in_newLength)), 0, height);
    if (Length >= rows) return;
    const std::span<const float> widths = m_patterns->GetWidths(RootStyle);
    for (int k = std::max(Length, 0); k < rows && k < static_cast<int>(widths.size()); ++k) {
        m_widths[static_cast<std::size_t>(k)] = widths[static_cast<std::size_t>(k)];
    }
    // The new hair takes the look found just below the old root piece.
    const int source = std::clamp(Length - m_patterns->GetRootHeight(RootStyle), 0, std::max(Length - 1, 0));
    for (int row = source + 1; row < rows; ++row) CopyRow(source, row);
    Length = rows;
    RowsChanged();
}

void HairStrandColumn::CopyRow(int in_from, int in_to) {
    if (m_texture == nullptr || !m_texture->IsReadable()) return;
    const int width = m_composite.m_w;
    m_rowScratch.resize(static_cast<std::size_t>(width));
    if (in_from < 0) {
        std::fill(m_rowScratch.begin(), m_rowScratch.end(), engine::Color32{});
    } else {
        const std::span<const uint8_t> pixels = m_texture->GetRawData();
        const std::size_t offset = (static_cast<std::size_t>(m_composite.m_y + in_from) * static_cast<std::size_t>(m_texture->GetWidth()) +
                                    static_cast<std::size_t>(m_composite.m_x)) * 4;
        if (offset + static_cast<std::size_t>(width) * 4 > pixels.size()) return;
        std::memcpy(m_rowScratch.data(), pixels.data() + offset, static_cast<std::size_t>(width) * 4);
    }
    m_texture->SetPixels32(m_composite.m_x, m_composite.m_y + in_to, width, 1, m_rowScratch);
}

void HairStrandColumn::RowsChanged() {
    if (m_texture == nullptr) return;
    if (m_modified) {
        m_modified();
    } else {
        m_texture->Apply();
    }
}

void HairStrandColumn::PaintComposite(int in_from, int in_to) {
    if (m_texture == nullptr || !m_texture->IsReadable()) return;
    const int height = GetHeight();
    const int from = std::clamp(in_from, 0, height);
    const int to = std::clamp(in_to, from, height);
    const int width = m_composite.m_w;
    // Across the column: a rounded strand, lighter in the middle with fine lines, soft edges.
    m_rowScratch.resize(static_cast<std::size_t>(width));
    m_lightScratch.resize(static_cast<std::size_t>(width));
    m_edgeScratch.resize(static_cast<std::size_t>(width));
    float* light = m_lightScratch.data();
    float* edge = m_edgeScratch.data();
    for (int x = 0; x < width; ++x) {
        const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
        edge[x] = std::clamp((1.0f - std::abs(across)) * 4.0f, 0.0f, 1.0f);
        light[x] = 0.15f + 0.7f * (1.0f - across * across) + 0.08f * std::sin(across * 19.0f);
    }
    std::array<engine::Color32, 8> palette;
    auto byte = [](float in_v) { return static_cast<uint8_t>(std::clamp(in_v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {byte(m_colours[i].r), byte(m_colours[i].g), byte(m_colours[i].b), byte(m_colours[i].a)};
    }
    engine::Color32* row = m_rowScratch.data();
    const float tipRows = std::max(static_cast<float>(height) * 0.06f, 1.0f);
    for (int y = from; y < to; ++y) {
        if (y >= Length) {
            std::fill(row, row + width, engine::Color32{});
        } else {
            // Along the strand: a little lighter towards the root; the tip thins out.
            const float along = 0.1f * static_cast<float>(y) / static_cast<float>(Length);
            const float tipAlpha = std::clamp(static_cast<float>(y) / tipRows, 0.0f, 1.0f);
            for (int x = 0; x < width; ++x) {
                const int index = std::clamp(static_cast<int>((light[x] + along) * 7.0f + 0.5f), 0, 7);
                engine::Color32 pixel = palette[static_cast<std::size_t>(index)];
                pixel.a = static_cast<uint8_t>(static_cast<float>(pixel.a) * edge[x] * tipAlpha);
                row[x] = pixel;
            }
        }
        m_texture->SetPixels32(m_composite.m_x, m_composite.m_y + y, width, 1, {row, static_cast<std::size_t>(width)});
    }
    if (to > from) RowsChanged();
}

float HairStrandColumn::GetWidth(float in_p) const {
    const int last = static_cast<int>(m_widths.size()) - 1;
    const float scaled = static_cast<float>(last) * in_p;
    const int index = std::isfinite(scaled) ? std::clamp(static_cast<int>(scaled), 0, last) : 0;
    return m_widths[static_cast<std::size_t>(index)];
}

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
    if (in_number >= 0 && in_number < static_cast<int32_t>(HairPatternType::COUNT)) return static_cast<HairPatternType>(in_number);
    engine::Log::Warning("HairStrandColumn::ApplyData", "unknown style {}; the strand is straight", in_number);
    return HairPatternType::Straight;
}
} // namespace

bool HairStrandColumn::ApplyData(const HairStrandTexData& in_data) {
    const int height = static_cast<int>(m_widths.size());
    RootStyle = StyleFromNumber(in_data.RootStyle);
    EndStyle = StyleFromNumber(in_data.EndStyle);
    Length = in_data.Length;
    PatternOffset = in_data.PatternOffset;
    const std::span<const float> endWidths = m_patterns->GetWidths(EndStyle);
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
                const int j = std::min(static_cast<int>(std::floor(s)), count - 1);
                const float a = (*decoded)[static_cast<std::size_t>(j)];
                const float b = (*decoded)[static_cast<std::size_t>(std::min(j + 1, count - 1))];
                m_widths[static_cast<std::size_t>(i)] = a + (b - a) * (s - static_cast<float>(j));
            }
            const float ratio = static_cast<float>(height) / static_cast<float>(count);
            Length = static_cast<int>(std::floor(ratio * static_cast<float>(Length)));
            PatternOffset = static_cast<int>(std::floor(ratio * static_cast<float>(PatternOffset)));
        }
    } else if (!in_data.WidthsBase64.empty()) {
        engine::Log::Warning("HairStrandColumn::ApplyData", "unreadable width profile; the end style's widths stay");
    }
    // Rows beyond the column (a damaged or foreign record) would paint outside it.
    Length = std::clamp(Length, 0, height);
    PatternOffset = std::max(PatternOffset, 0);
    return true;
}

glm::vec4 HairStrandColumn::GetCompositeUVRect() const {
    const float w = static_cast<float>(std::max(m_textureWidth, 1));
    const float h = static_cast<float>(std::max(m_textureHeight, 1));
    return {static_cast<float>(m_composite.m_x) / w, static_cast<float>(m_composite.m_y) / h,
            static_cast<float>(m_composite.m_w) / w, static_cast<float>(m_composite.m_h) / h};
}

glm::vec2 HairStrandColumn::GetOnePixel() const {
    return {1.0f / static_cast<float>(std::max(m_textureWidth, 1)), 1.0f / static_cast<float>(std::max(m_textureHeight, 1))};
}

float HairStrandColumn::GetRootPieceFraction() const {
    if (m_composite.m_h <= 0) return 0.0f;
    return static_cast<float>(m_patterns->GetRootHeight(RootStyle)) / static_cast<float>(m_composite.m_h);
}

// ---------------------------------------------------------------------------------------------
// Set

HairRegionRect HairTextureSet::ColumnRegion(int in_textureWidth, int in_textureHeight, int in_column, int in_kind) {
    const int w = in_textureWidth / k_strandRegionCount;
    const int h = in_textureHeight / 3;
    // Columns 15 and 31 are double width and start one column early, over 14 and 30.
    const bool wide = in_column == 15 || in_column == 31;
    const int x = (wide ? in_column - 1 : in_column) * w;
    return {x, in_kind * h, wide ? 2 * w : w, h};
}

HairTextureSet::HairTextureSet(int in_textureWidth, int in_textureHeight, float in_referenceScale, bool in_paint)
    : m_hairTextureWidth(in_textureWidth), m_hairTextureHeight(in_textureHeight),
      m_strandRegionWidth(in_textureWidth / k_strandRegionCount), m_strandRegionHeight(in_textureHeight / 3),
      m_colourBrushSize(static_cast<int>(std::floor(in_referenceScale * static_cast<float>(k_standardColourBrushSize)))),
      m_patternBrushSize(static_cast<int>(std::floor(in_referenceScale * static_cast<float>(k_standardPatternBrushSize)))) {
    if (in_paint) {
        m_texture = std::make_shared<engine::Texture>(in_textureWidth, in_textureHeight);
        m_texture->SetName("HairTexture");
    }
    BuildStrands();
}

HairTextureSet::HairTextureSet(CustomisableTextureService& io_service, const std::string& in_sourcePath,
                               const std::string& in_persistencePath, int in_level, bool in_readOnly)
    : m_service(&io_service), m_label(CustomisableTextureService::NextOwnerLabel("HairTextureSet")) {
    const std::string sourceId = std::filesystem::path(in_sourcePath).stem().string();
    const std::string savedId = std::filesystem::path(in_persistencePath).stem().string();
    CustomisableTexture* cached = !savedId.empty() ? io_service.TryGetTexture(savedId) : nullptr;
    if (cached == nullptr) cached = io_service.TryGetTexture(sourceId);
    if (cached != nullptr) {
        // Shared with another set of the same character: held under this set's label as well,
        // so the other set's unload cannot destroy what this one draws.
        io_service.AddTextureReference(cached, m_label);
        m_customisable = cached;
    } else {
        m_customisable = io_service.CreateOrLoadCustomisableTexture(
            m_label, sourceId, in_sourcePath, in_persistencePath,
            in_readOnly ? CustomisableTexture::AccessType::DISPLAY_ONLY : CustomisableTexture::AccessType::READ_WRITE);
        if (m_customisable != nullptr && m_customisable->w() <= 0) {
            // Neither a saved PNG nor a source asset: a blank texture the strands paint.
            io_service.RemoveTextureReference(m_customisable, m_label);
            const int size = in_level >= 1 ? k_standardHairTextureWidth : k_standardHairTextureWidth / 2;
            m_customisable = io_service.CreateOrLoadCustomisableTexture(m_label, size, size, sourceId, in_persistencePath,
                                                                        Colour32{0, 0, 0, 0});
        }
    }
    if (m_customisable == nullptr) {
        engine::Log::Error("HairTextureSet::HairTextureSet", "no hair texture for '{}'; the hair draws without one", in_sourcePath);
    } else {
        m_texture = m_customisable->texture();
        m_hairTextureWidth = m_customisable->w();
        m_hairTextureHeight = m_customisable->h();
    }
    const float scale = in_level >= 1 ? 1.0f : 0.5f;
    m_strandRegionWidth = m_hairTextureWidth / k_strandRegionCount;
    m_strandRegionHeight = m_hairTextureHeight / 3;
    m_colourBrushSize = static_cast<int>(std::floor(scale * static_cast<float>(k_standardColourBrushSize)));
    m_patternBrushSize = static_cast<int>(std::floor(scale * static_cast<float>(k_standardPatternBrushSize)));
    if (m_customisable != nullptr) {
        static constexpr const char* k_prefixes[] = {"Comp", "Col", "Patt"};
        for (int column = 0; column < k_strandRegionCount; ++column) {
            for (int kind = 0; kind < 3; ++kind) {
                const HairRegionRect rect = ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, column, kind);
                m_customisable->CreateOrGetRegion(rect.m_x, rect.m_y, rect.m_w, rect.m_h,
                                                  k_prefixes[kind] + std::to_string(column), false);
            }
        }
    }
    BuildStrands();
}

void HairTextureSet::BuildStrands() {
    m_patterns.emplace(std::max(m_strandRegionHeight, 1));
    m_strands.clear();
    m_strands.reserve(k_strandRegionCount);
    CustomisableTexture* owner = m_customisable;
    std::function<void()> modified;
    if (owner != nullptr) modified = [owner] { owner->MarkTextureModified(); };
    for (int i = 0; i < k_strandRegionCount; ++i) {
        m_strands.emplace_back(ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 0),
                               ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 1),
                               ColumnRegion(m_hairTextureWidth, m_hairTextureHeight, i, 2), &*m_patterns,
                               m_hairTextureWidth, m_hairTextureHeight);
        m_strands.back().SetTexture(m_texture.get(), modified);
    }
}

HairTextureSet::~HairTextureSet() { UnloadTextures(); }

bool HairTextureSet::IsBlank() const {
    return m_customisable == nullptr || m_customisable->GetInstantiation() == CustomisableTexture::InstantiationType::BLANK;
}

bool HairTextureSet::Save() { return m_customisable != nullptr && m_customisable->SavePersistentTexture(); }

void HairTextureSet::UnloadTextures() {
    if (m_customisable == nullptr) return;
    for (HairStrandColumn& column : m_strands) column.SetTexture(nullptr, {});
    m_service->RemoveTextureReference(m_customisable, m_label);
    m_customisable = nullptr;
    m_texture.reset();
}

HairStrandColumn* HairTextureSet::FindStrand(int in_index) {
    if (in_index < 0 || in_index >= GetStrandCount()) {
        engine::Log::Warning("HairTextureSet::FindStrand", "no strand column {} (of {}); the strand draws without one",
                             in_index, GetStrandCount());
        return nullptr;
    }
    return &m_strands[static_cast<std::size_t>(in_index)];
}

} // namespace game
