/*
 * Converts atlas text to AtlasData and back. ParseAtlas runs a Parser over the text: LineReader
 * hands out one line at a time, SplitField cuts it into a key and values, and the read methods
 * check these and fill pages and regions. Fields must come in a fixed order, with one line of
 * lookahead to tell whether an optional one is present. The first failure records a message with
 * its line number and ends the parse without a partial result. WriteAtlas emits the fields in the
 * order the parser expects.
 */
#include "engine/render/AtlasFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>

namespace engine {
namespace {

// Cuts blanks from both ends and returns a view into the same text. A line of blanks alone gives
// an empty view; without the early return, substr at npos would throw.
std::string_view Trim(std::string_view in_text) {
    const std::size_t first = in_text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = in_text.find_last_not_of(" \t\r");
    return in_text.substr(first, last - first + 1);
}

// Walks the text line by line without copying, so the text must outlive the reader and the views
// it returns.
class LineReader {
public:
    explicit LineReader(std::string_view in_text) : m_text(in_text) {}

    bool AtEnd() const { return m_position >= m_text.size(); }
    int GetLineNumber() const { return m_line; }
    // Call only while AtEnd is false, since substr throws once the position is past the end.
    std::string_view Next() {
        const std::size_t end = std::min(m_text.find('\n', m_position), m_text.size());
        std::string_view line = m_text.substr(m_position, end - m_position);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Steps over the newline. After a last line without one the position is size + 1, which
        // AtEnd also accepts; a newline at the very end of the text adds no extra empty line.
        m_position = end + 1;
        ++m_line;
        return line;
    }
    // Reads from a copy, so neither the position nor the line number used in error messages moves.
    std::string_view Peek() const {
        LineReader copy = *this;
        return copy.Next();
    }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    int m_line = 0;
};

struct Field {
    std::string_view m_key;
    std::vector<std::string_view> m_values;  // at most four; the last takes the rest of the line
};

// Splits at the first colon, so later colons stay in the values. There is no result without a
// colon; otherwise m_values has at least one entry, possibly empty, which lets callers read
// m_values[0] unchecked.
std::optional<Field> SplitField(std::string_view in_line) {
    const std::size_t colon = in_line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Field field{Trim(in_line.substr(0, colon)), {}};
    std::string_view rest = in_line.substr(colon + 1);
    // At most three commas split. In "split: 1, 2, 3, 4, 5" the fourth value is "4, 5", which then
    // fails as a whole number instead of being dropped.
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        field.m_values.push_back(Trim(rest.substr(0, comma)));
        rest = rest.substr(comma + 1);
    }
    field.m_values.push_back(Trim(rest));
    return field;
}

// Page sizes and region coordinates beyond this are refused, so that sums of them cannot
// overflow and no page larger than a texture can be is ever asked for.
constexpr int k_maximumCoordinate = 16384;

// The whole text must be consumed, so "12px" is refused, as are an empty value and a number too
// large for int. from_chars skips no leading blanks, so values have to be trimmed beforehand.
bool ToInt(std::string_view in_text, int& out_value) {
    const auto result = std::from_chars(in_text.data(), in_text.data() + in_text.size(), out_value);
    return result.ec == std::errc() && result.ptr == in_text.data() + in_text.size();
}

class Parser {
public:
    Parser(std::string_view in_text, std::string& out_error) : m_reader(in_text), m_error(out_error) {}

    std::optional<AtlasData> Run() {
        AtlasData atlas;
        // Null means that the next line with content names a page; otherwise such a line names a
        // region of this page. The pointer is reset before another page is appended, so growth of
        // m_pages cannot leave it dangling.
        AtlasPage* page = nullptr;
        while (!m_reader.AtEnd()) {
            const std::string_view line = m_reader.Next();
            // Several blank lines in a row, or some at the start, are harmless. Text with nothing
            // but blank lines parses to an atlas without pages.
            if (Trim(line).empty()) {
                page = nullptr;
                continue;
            }
            if (page == nullptr) {
                page = &atlas.m_pages.emplace_back();
                page->m_file = std::string(Trim(line));
                if (!ReadPageHeader(*page)) return std::nullopt;
                continue;
            }
            AtlasRegion& region = page->m_regions.emplace_back();
            region.m_name = std::string(Trim(line));
            if (!ReadRegion(region)) return std::nullopt;
        }
        return atlas;
    }

private:
    // Always returns false, so a caller can report and leave in one statement. The number is that
    // of the line read last.
    bool Fail(std::string_view in_message) {
        m_error = fmt::format("line {}: {}", m_reader.GetLineNumber(), in_message);
        return false;
    }

    // Consumes the next line and insists on this key, which is what enforces the field order.
    bool ReadField(std::string_view in_key, Field& out_field) {
        if (m_reader.AtEnd()) return Fail(fmt::format("the text ends where '{}:' was expected", in_key));
        const std::string_view line = m_reader.Next();
        std::optional<Field> field = SplitField(line);
        if (!field) return Fail(fmt::format("invalid line '{}'", line));
        if (field->m_key != in_key) return Fail(fmt::format("'{}:' expected, found '{}'", in_key, line));
        out_field = std::move(*field);
        return true;
    }
    // The next line when it is a field of this key.
    bool NextIs(std::string_view in_key) const {
        if (m_reader.AtEnd()) return false;
        std::optional<Field> field = SplitField(m_reader.Peek());
        return field && field->m_key == in_key;
    }
    // Whole numbers in in_minimum..k_maximumCoordinate (the index alone takes any int).
    bool Ints(const Field& in_field, int* out_values, std::size_t in_count, int in_minimum = 0,
              int in_maximum = k_maximumCoordinate) {
        // The count must match exactly: "xy: 4" and "xy: 4, 5, 6" both fail. out_values needs room
        // for in_count numbers and may be partly written on failure.
        if (in_field.m_values.size() != in_count) {
            return Fail(fmt::format("'{}:' wants {} values, has {}", in_field.m_key, in_count, in_field.m_values.size()));
        }
        for (std::size_t i = 0; i < in_count; ++i) {
            if (!ToInt(in_field.m_values[i], out_values[i])) {
                return Fail(fmt::format("'{}' in '{}:' is not a whole number", in_field.m_values[i], in_field.m_key));
            }
            if (out_values[i] < in_minimum || out_values[i] > in_maximum) {
                return Fail(fmt::format("'{}' in '{}:' is outside {}..{}", out_values[i], in_field.m_key, in_minimum,
                                        in_maximum));
            }
        }
        return true;
    }

    bool ReadPageHeader(AtlasPage& io_page) {
        Field field;
        if (NextIs("size")) {
            int size[2];
            if (!ReadField("size", field) || !Ints(field, size, 2)) return false;
            io_page.m_width = size[0];
            io_page.m_height = size[1];
        }
        if (!ReadField("format", field)) return false;
        io_page.m_format = std::string(field.m_values[0]);
        if (!ReadField("filter", field)) return false;
        io_page.m_minFilter = std::string(field.m_values[0]);
        // A single filter name serves for both directions.
        io_page.m_magFilter = std::string(field.m_values.size() > 1 ? field.m_values[1] : field.m_values[0]);
        if (!ReadField("repeat", field)) return false;
        io_page.m_repeat = std::string(field.m_values[0]);
        if (NextIs("scale")) {
            if (!ReadField("scale", field) || !Ints(field, &io_page.m_scale, 1)) return false;
            // Ints has only applied the general 0 to 16384 range, so the narrower limit is checked
            // here: 0 and 9 get this far and are refused.
            if (io_page.m_scale < 1 || io_page.m_scale > AtlasPage::k_maxScale) {
                return Fail(fmt::format("'scale:' must be from 1 to {}, not {}", AtlasPage::k_maxScale, io_page.m_scale));
            }
        }
        return true;
    }

    bool ReadRegion(AtlasRegion& io_region) {
        Field field;
        if (!ReadField("rotate", field)) return false;
        if (field.m_values[0] != "true" && field.m_values[0] != "false") {
            return Fail(fmt::format("rotate must be true or false, not '{}'", field.m_values[0]));
        }
        io_region.m_rotate = field.m_values[0] == "true";
        // Reused for each two-value field, so the numbers are copied out before the next read.
        int pair[2];
        if (!ReadField("xy", field) || !Ints(field, pair, 2)) return false;
        io_region.m_x = pair[0];
        io_region.m_y = pair[1];
        if (!ReadField("size", field) || !Ints(field, pair, 2)) return false;
        io_region.m_width = pair[0];
        io_region.m_height = pair[1];
        std::array<int, 4> four{};
        if (NextIs("split")) {
            // Negative values are allowed here, unlike in "xy:" and "size:". The optional is set
            // only when the line exists, which keeps an absent split distinct from four zeros.
            if (!ReadField("split", field) || !Ints(field, four.data(), 4, -k_maximumCoordinate)) return false;
            io_region.m_split = four;
        }
        if (NextIs("pad")) {
            if (!ReadField("pad", field) || !Ints(field, four.data(), 4, -k_maximumCoordinate)) return false;
            io_region.m_pad = four;
        }
        if (!ReadField("orig", field) || !Ints(field, pair, 2)) return false;
        io_region.m_origWidth = pair[0];
        io_region.m_origHeight = pair[1];
        if (!ReadField("offset", field) || !Ints(field, pair, 2, -k_maximumCoordinate)) return false;
        io_region.m_offsetX = pair[0];
        io_region.m_offsetY = pair[1];
        if (!ReadField("index", field) ||
            !Ints(field, &io_region.m_index, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            return false;
        }
        return true;
    }

    LineReader m_reader;
    std::string& m_error;
};

} // namespace

std::optional<AtlasData> ParseAtlas(std::string_view in_text, std::string& out_error) {
    // The parser writes straight into out_error, so clearing it first leaves it empty after a
    // successful parse.
    out_error.clear();
    return Parser(in_text, out_error).Run();
}

// Leaves out what parsing restores by default, and checks no ranges itself.
std::string WriteAtlas(const AtlasData& in_atlas) {
    std::string text;
    for (const AtlasPage& page : in_atlas.m_pages) {
        // The blank line goes between pages only; it is what ends a page's region list when the
        // text is read.
        if (!text.empty()) text += "\n";
        text += fmt::format("{}\n", page.m_file);
        // A page without a known size has 0 for both, and omitting the line gives the same zeros
        // when read.
        if (page.m_width > 0 || page.m_height > 0) text += fmt::format("size: {}, {}\n", page.m_width, page.m_height);
        text += fmt::format("format: {}\nfilter: {}, {}\nrepeat: {}\n", page.m_format, page.m_minFilter,
                            page.m_magFilter, page.m_repeat);
        if (page.m_scale != 1) text += fmt::format("scale: {}\n", page.m_scale);
        for (const AtlasRegion& region : page.m_regions) {
            // The indentation is for readers only, as SplitField trims keys. The order of the
            // fields must stay in step with ReadRegion.
            text += fmt::format("{}\n  rotate: {}\n  xy: {}, {}\n  size: {}, {}\n", region.m_name,
                                region.m_rotate ? "true" : "false", region.m_x, region.m_y, region.m_width,
                                region.m_height);
            if (region.m_split) {
                const auto& s = *region.m_split;
                text += fmt::format("  split: {}, {}, {}, {}\n", s[0], s[1], s[2], s[3]);
            }
            if (region.m_pad) {
                const auto& p = *region.m_pad;
                text += fmt::format("  pad: {}, {}, {}, {}\n", p[0], p[1], p[2], p[3]);
            }
            text += fmt::format("  orig: {}, {}\n  offset: {}, {}\n  index: {}\n", region.m_origWidth,
                                region.m_origHeight, region.m_offsetX, region.m_offsetY, region.m_index);
        }
    }
    return text;
}

} // namespace engine
