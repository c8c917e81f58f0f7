// Writes a customer's packaged hair texture: the strand columns of her hair head layout painted
// as a head without a saved image paints them (her default hair gradient, the straight style,
// each root's length), at the size of a resource level, as PNG data.
//   hairtextures DATA_DIR HAIR_HEAD_PREFAB CHARACTER LEVEL OUT
// DATA_DIR is the built data tree (the pattern atlas and the colour gradients); LEVEL 0 is
// medium (1024), 1 high (2048).
//   hairtextures --stubble DATA_DIR HEAD_SVG CHARACTER LEVEL OUT
// writes her packaged stubble texture instead, sized by the stubble region of the level's
// character pages and fitted inside the outline of her head's art HEAD_SVG.

#include "StubblePattern.h"

#include "hair/texture/HairTextureSet.h"

#include "character/model/CharacterUtils.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Roots.h"
#include "engine/render/AtlasFormat.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Tries the enumerators from zero up to COUNT and compares each one's name exactly, case included.
// A name that matches none gives NONE, which both modes report on stderr and turn into exit status
// 1.
game::Characters CharacterNamed(const std::string& in_name) {
    for (int i = 0; i < static_cast<int>(game::Characters::COUNT); ++i) {
        const auto character = static_cast<game::Characters>(i);
        if (game::CharacterUtils::CharacterToName(character) == in_name) return character;
    }
    return game::Characters::NONE;
}

// The colours of a gradient of the packaged bank: its row of the gradient image (rows counted
// from the top), one colour a pixel.
bool ReadGradient(const std::filesystem::path& in_data, const std::string& in_name, game::HairStrandColumn::Colours& out_colours) {
    std::ifstream file(in_data / "CustomisableTexture" / "gradients.json");
    // With exceptions off, a missing or malformed file parses to a discarded value instead of
    // throwing. The is_object test below rejects that value together with an unreadable image.
    const nlohmann::json bank = nlohmann::json::parse(file, nullptr, false);
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(in_data / "CustomisableTexture" / "gradients_tex.bytes");
    engine::Texture image(1, 1, engine::TextureFormat::RGBA8);
    if (!bank.is_object() || !bytes || !image.LoadImage(*bytes)) return false;
    for (const nlohmann::json& gradient : bank.value("Gradients", nlohmann::json::array())) {
        if (gradient.value("Name", "") != in_name) continue;
        // The bank counts rows from the top but y counts from the bottom, so the row is flipped:
        // in an image 8 high, Row 0 becomes y = 7 and Row 7 becomes y = 0. Row 8 would give -1,
        // which the next check refuses.
        const int y = image.GetHeight() - 1 - gradient.value("Row", 0);
        // Each colour takes one pixel from the left edge, so the image must be at least as wide as
        // the colour array. Pixels further right are ignored.
        if (y < 0 || image.GetWidth() < static_cast<int>(out_colours.size())) return false;
        for (std::size_t i = 0; i < out_colours.size(); ++i) {
            const engine::Color32 c = image.GetPixel32(static_cast<int>(i), y);
            // Channels go from bytes to the 0..1 range, for example 255 to 1.0 and 51 to 0.2.
            out_colours[i] = glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
        }
        return true;
    }
    return false;
}

// The size of the rig's stubble region in the level's character pages.
bool ReadStubbleRegion(const std::filesystem::path& in_data, int in_level, int& out_width, int& out_height) {
    const std::filesystem::path atlas = in_data / "CharacterMasterRig" / (in_level >= 1 ? "High" : "Med") / "character_master_rig.atlas.txt";
    const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(atlas);
    std::string error;
    // The text view borrows the storage of bytes rather than copying it, so bytes has to stay
    // alive while the atlas is parsed. An unreadable file and a failed parse both end as an empty
    // data, and the parser's error text is not reported.
    const std::optional<engine::AtlasData> data =
        bytes ? engine::ParseAtlas(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error) : std::nullopt;
    if (!data) return false;
    for (const engine::AtlasPage& page : data->m_pages) {
        for (const engine::AtlasRegion& region : page.m_regions) {
            if (region.m_name != "stubble") continue;
            // The original size is preferred because packing may trim a region's empty border, and
            // the stubble has to cover the whole region. The packed size serves when no original
            // size is given.
            out_width = region.m_origWidth > 0 ? region.m_origWidth : region.m_width;
            out_height = region.m_origHeight > 0 ? region.m_origHeight : region.m_height;
            // The first region with this name decides the result; a zero or negative size counts
            // as failure and no later page is searched.
            return out_width > 0 && out_height > 0;
        }
    }
    return false;
}

// Gathers the gradient, the head outline and the region size in turn, and stops with a message and
// status 1 at the first that fails. The output is written only once all three are known and the
// PNG is encoded, so an early failure leaves an existing output file as it was.
int WriteStubble(const std::filesystem::path& in_data, const std::filesystem::path& in_headSvg, const std::string& in_name, int in_level,
                 const char* in_out) {
    const game::Characters character = CharacterNamed(in_name);
    game::HairStrandColumn::Colours colours;
    int width = 0;
    int height = 0;
    // The NONE test comes first so that the short circuit keeps an unknown customer from being
    // asked for a gradient name.
    if (character == game::Characters::NONE ||
        !ReadGradient(in_data, game::CharacterUtils::CharacterToDefaultColourGradientName(character), colours)) {
        std::fprintf(stderr, "hairtextures: no customer or gradient '%s'\n", in_name.c_str());
        return 1;
    }
    const std::optional<std::vector<uint8_t>> svg = engine::Files::ReadBytes(in_headSvg);
    const std::optional<hairtextures::HeadOutline> outline =
        svg ? hairtextures::ReadHeadOutline(std::string(svg->begin(), svg->end())) : std::nullopt;
    if (!outline) {
        std::fprintf(stderr, "hairtextures: no head outline in '%s'\n", in_headSvg.c_str());
        return 1;
    }
    if (!ReadStubbleRegion(in_data, in_level, width, height)) {
        std::fprintf(stderr, "hairtextures: the character pages have no stubble region\n");
        return 1;
    }
    // The width and height are those of one half: a region of 200 x 100 gives an image of 200 x
    // 200, pattern below and painted half above.
    const std::vector<uint8_t> png = hairtextures::PaintStubble(width, height, *outline, colours);
    if (png.empty() || !engine::Files::WriteAtomic(in_out, std::span<const uint8_t>(png))) {
        std::fprintf(stderr, "hairtextures: could not write '%s'\n", in_out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // This form has one argument more than the plain one, so it must be recognised before the
    // count check below turns it away. Level numbers are folded to two values: 2 becomes 1 and -3
    // becomes 0.
    if (argc == 7 && std::string(argv[1]) == "--stubble") return WriteStubble(argv[2], argv[3], argv[4], std::stoi(argv[5]) >= 1 ? 1 : 0, argv[6]);
    if (argc != 6) {
        std::fprintf(stderr, "usage: hairtextures DATA_DIR HAIR_HEAD_PREFAB CHARACTER LEVEL OUT\n"
                             "       hairtextures --stubble DATA_DIR HEAD_SVG CHARACTER LEVEL OUT\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const game::Characters character = CharacterNamed(argv[3]);
    const int level = std::stoi(argv[4]) >= 1 ? 1 : 0;
    if (character == game::Characters::NONE) {
        std::fprintf(stderr, "hairtextures: '%s' is no customer\n", argv[3]);
        return 1;
    }
    std::ifstream prefabFile(argv[2]);
    const nlohmann::json prefab = nlohmann::json::parse(prefabFile, nullptr, false);
    // A file that is missing or is not JSON arrives here as a discarded value, so one message
    // covers it as well as a prefab without children.
    if (!prefab.is_object() || !prefab.contains("children")) {
        std::fprintf(stderr, "hairtextures: '%s' is no hair head\n", argv[2]);
        return 1;
    }

    // The process id keeps tools running at the same time, as in a parallel build, from sharing a
    // scratch directory and deleting each other's files.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("hairtextures-" + std::to_string(::getpid()));
    int status = 0;
    {
        // The world and the texture set live inside this block so that both are gone before the
        // scratch directory is removed. The set is declared later and is therefore destroyed
        // first, while the world still exists.
        engine::World world(engine::WorldSettings{engine::Roots::Under(scratch, data), std::make_unique<engine::ManualClockSource>(0.02)});
        game::HairStrandColumn::Colours colours;
        if (!ReadGradient(data, game::CharacterUtils::CharacterToDefaultColourGradientName(character), colours)) {
            std::fprintf(stderr, "hairtextures: no gradient for '%s'\n", argv[3]);
            status = 1;
        }
        game::HairTextureSet set(std::string("CustomisableTexture/") + game::HairTextureSet::k_defaultStyleAtlas + ".atlas", level);
        // As HairRoot::CreateStrand paints a fresh strand.
        for (const nlohmann::json& child : prefab["children"]) {
            for (const nlohmann::json& component : child.value("components", nlohmann::json::array())) {
                if (component.value("type", "") != "HairRoot") continue;
                game::HairStrandColumn* column = set.FindStrand(component.value("HairIndex", 0));
                // A root whose index has no column in the layout is skipped, and the remaining
                // roots are still painted.
                if (column == nullptr) continue;
                const float maxLength = component.value("m_maxLength", 14.0f);
                // A length beyond the maximum is cut to it, so the fraction passed to Init does
                // not exceed 1 for a positive maximum. The defaults 8 and 14 give about 0.57,
                // while a length of 20 with a maximum of 14 gives exactly 1.
                const float length = std::min(component.value("m_length", 8.0f), maxLength);
                column->InitTextureMode(component.value("m_textureMode", "NORMAL") == "H_MIRRORED" ? game::HairTextureMode::H_MIRRORED
                                                                                                   : game::HairTextureMode::NORMAL);
                // A maximum of zero or less yields a fraction of 0 instead of a division by zero.
                column->Init(maxLength > 0.0f ? length / maxLength : 0.0f, colours, game::HairPatternType::Straight);
            }
        }
        const std::shared_ptr<engine::Texture>& texture = set.GetTexture();
        // A set without a texture gives empty data, which the next check handles just like a
        // failed encoding.
        const std::vector<uint8_t> png = texture != nullptr ? texture->EncodeToPNG(9) : std::vector<uint8_t>{};
        if (png.empty() || !engine::Files::WriteAtomic(argv[5], std::span<const uint8_t>(png))) {
            std::fprintf(stderr, "hairtextures: could not write '%s'\n", argv[5]);
            status = 1;
        }
    }
    std::error_code error;
    // The error_code overload does not throw for a file system error, so a failed clean-up leaves
    // the exit status to the painting and writing above.
    std::filesystem::remove_all(scratch, error);
    return status;
}
