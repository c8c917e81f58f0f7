// atlaspack: packs PNG images into atlas pages and writes the atlas text beside them.
//
//   atlaspack OUT_BASE [--max-size N] [--padding N] [--scale N] [--mipmaps] [--trim] [--split NAME=L,R,T,B]... IMAGE.png...
//
// writes OUT_BASE.atlas and OUT_BASE.png (OUT_BASE_2.png, ... when one page is not enough).
// --trim cuts each page to the art it holds (for atlases read only through their atlas text).
// Regions are named after the image files without extension; rows are packed tallest first
// onto shelves. --split gives an image nine-slice borders (left, right, top, bottom pixels of
// the source art). --scale tells that the images were rasterised at N times the art's size:
// the pages say so, and the borders are multiplied to page pixels. --mipmaps marks the pages for
// mipmapping (made on upload), for art drawn much smaller than its pixels; without it they are
// sampled bilinearly, which is enough at about their own size and saves the mipmaps' memory.
// Runs at build time.

#include "engine/io/Files.h"
#include "engine/render/AtlasFormat.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Item {
    std::string m_name;
    engine::PngImage m_image;
    int m_page = -1;
    int m_x = 0;
    int m_y = 0;  // from the top
};

// Shelf packing of items[first..] into one page of in_size; answers how many fitted.
std::size_t PackPage(std::vector<Item*>& io_items, std::size_t in_first, int in_size, int in_padding, int in_page) {
    int x = in_padding, y = in_padding, shelf = 0;
    std::size_t i = in_first;
    for (; i < io_items.size(); ++i) {
        Item& item = *io_items[i];
        const int w = item.m_image.m_width, h = item.m_image.m_height;
        if (x + w + in_padding > in_size) {
            x = in_padding;
            y += shelf + in_padding;
            shelf = 0;
        }
        if (y + h + in_padding > in_size || w + 2 * in_padding > in_size) break;
        item.m_page = in_page;
        item.m_x = x;
        item.m_y = y;
        x += w + in_padding;
        shelf = std::max(shelf, h);
    }
    return i - in_first;
}

int Fail(const std::string& in_message) {
    std::fprintf(stderr, "atlaspack: %s\n", in_message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: atlaspack OUT_BASE [--max-size N] [--padding N] IMAGE.png...");
    const std::filesystem::path base = argv[1];
    int maxSize = 2048, padding = 2, scale = 1;
    std::vector<Item> items;
    bool mipmaps = false, trim = false;
    std::vector<std::pair<std::string, std::array<int, 4>>> splits;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mipmaps" || arg == "--trim") {
            (arg == "--mipmaps" ? mipmaps : trim) = true;
            continue;
        }
        if (arg == "--split" && i + 1 < argc) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            std::array<int, 4> split{};
            if (equals == std::string::npos ||
                std::sscanf(value.c_str() + equals + 1, "%d,%d,%d,%d", &split[0], &split[1], &split[2], &split[3]) != 4) {
                return Fail("--split wants NAME=L,R,T,B, not " + value);
            }
            splits.emplace_back(value.substr(0, equals), split);
            continue;
        }
        if ((arg == "--max-size" || arg == "--padding" || arg == "--scale") && i + 1 < argc) {
            (arg == "--max-size" ? maxSize : arg == "--padding" ? padding : scale) = std::atoi(argv[++i]);
            continue;
        }
        std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(arg);
        if (!bytes) return Fail("cannot read " + arg);
        std::optional<engine::PngImage> image = engine::DecodePng(*bytes, 4);
        if (!image) return Fail(arg + " is not a PNG");
        items.push_back({std::filesystem::path(arg).stem().string(), std::move(*image)});
    }
    if (items.empty()) return Fail("no images given");
    if (scale < 1 || scale > engine::AtlasPage::k_maxScale) return Fail("--scale wants 1 to 8");

    std::vector<Item*> order;
    for (Item& item : items) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(), [](const Item* in_a, const Item* in_b) {
        return in_a->m_image.m_height > in_b->m_image.m_height;
    });

    // Each page: the smallest power of two (up to the maximum) that takes the rest, else the
    // maximum with as much as fits.
    engine::AtlasData atlas;
    std::vector<int> pageSizes;
    for (std::size_t first = 0; first < order.size();) {
        const int page = static_cast<int>(pageSizes.size());
        int size = 64;
        while (size < maxSize && PackPage(order, first, size, padding, page) < order.size() - first) size *= 2;
        const std::size_t packed = PackPage(order, first, size, padding, page);
        if (packed == 0) return Fail(order[first]->m_name + " is larger than a page");
        pageSizes.push_back(size);
        first += packed;
    }

    const std::string stem = base.filename().string();
    for (std::size_t page = 0; page < pageSizes.size(); ++page) {
        // A trimmed page ends where its art does (rounded up to 4 pixels): the empty rest of the
        // square would only cost memory.
        const int size = pageSizes[page];
        int width = 0, height = 0;
        for (const Item& item : items) {
            if (item.m_page != static_cast<int>(page)) continue;
            width = std::max(width, item.m_x + item.m_image.m_width + padding);
            height = std::max(height, item.m_y + item.m_image.m_height + padding);
        }
        width = trim ? std::min((width + 3) / 4 * 4, size) : size;
        height = trim ? std::min((height + 3) / 4 * 4, size) : size;
        const std::string file = page == 0 ? stem + ".png" : stem + "_" + std::to_string(page + 1) + ".png";
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);  // bottom row first
        engine::AtlasPage& atlasPage = atlas.m_pages.emplace_back();
        atlasPage.m_file = file;
        atlasPage.m_width = width;
        atlasPage.m_height = height;
        if (mipmaps) atlasPage.m_minFilter = "MipMapLinearLinear";
        atlasPage.m_scale = scale;
        for (const Item& item : items) {
            if (item.m_page != static_cast<int>(page)) continue;
            const int w = item.m_image.m_width, h = item.m_image.m_height;
            for (int row = 0; row < h; ++row) {
                // Image row `row` (bottom-based) lands on page row height - y - h + row.
                const int pageRow = height - item.m_y - h + row;
                std::memcpy(&pixels[(static_cast<std::size_t>(pageRow) * width + item.m_x) * 4],
                            &item.m_image.m_pixels[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4);
            }
            engine::AtlasRegion& region = atlasPage.m_regions.emplace_back();
            region.m_name = item.m_name;
            region.m_x = item.m_x;
            region.m_y = item.m_y;
            region.m_width = region.m_origWidth = w;
            region.m_height = region.m_origHeight = h;
            for (const auto& [name, split] : splits) {
                if (name == item.m_name) {
                    region.m_split = split;
                    for (int& border : *region.m_split) border *= scale;
                }
            }
        }
        const std::vector<uint8_t> png = engine::EncodePng(width, height, 4, pixels);
        if (png.empty() || !engine::Files::WriteAtomic(base.parent_path() / file, png)) return Fail("cannot write " + file);
    }
    const std::string text = engine::WriteAtlas(atlas);
    if (!engine::Files::WriteAtomic(base.string() + ".atlas",
                                    std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        return Fail("cannot write " + base.string() + ".atlas");
    }
    return 0;
}
