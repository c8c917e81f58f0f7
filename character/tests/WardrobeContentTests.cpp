// The packaged outfit banks against the master rig: every body and garment paints slots the rig
// has, with images and menu icons that are packaged; every customer has a body and a default
// outfit from the bank, and the dress-up menus have enough to choose from.

#include "engine/serial/JsonFwd.h"
#include "engine/render/AtlasFormat.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

class WardrobeContentTest : public ::testing::Test {
protected:
    WardrobeContentTest() {
        const char* data = std::getenv("MAKEOVER_DATA_DIR");
        EXPECT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the built data tree (ctest sets it)";
        m_data = data != nullptr ? data : ".";
        const engine::Json rig = ReadJson("Skeletons/CharacterMaster/CharacterMaster.json");
        for (const engine::Json& slot : rig.value("slots", engine::Json::array())) {
            if (slot.contains("attachment")) m_paintedSlots.insert(slot["name"].get<std::string>());
        }
        std::string error;
        const std::optional<engine::AtlasData> icons = engine::ParseAtlas(ReadText("UIAtlas/DressUpIcons.atlas"), error);
        EXPECT_TRUE(icons.has_value()) << error;
        if (icons) {
            for (const engine::AtlasPage& page : icons->m_pages) {
                for (const engine::AtlasRegion& region : page.m_regions) m_icons.insert(region.m_name);
            }
        }
    }
    std::string ReadText(const std::string& in_path) const {
        std::ifstream file(m_data / in_path, std::ios::binary);
        EXPECT_TRUE(file.good()) << in_path;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    engine::Json ReadJson(const std::string& in_path) const {
        engine::Json json = engine::Json::parse(ReadText(in_path), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << in_path;
        return json.is_discarded() ? engine::Json::object() : json;
    }
    // Every slot the outfit paints is a slot of the rig with a region, and every image it names
    // is packaged; the failures name the outfit and slot.
    void ExpectPaintable(const std::string& in_id, const engine::Json& in_outfit) const {
        ASSERT_TRUE(in_outfit.contains("Slots")) << in_id;
        for (const auto& [key, slot] : in_outfit["Slots"].items()) {
            const std::string attachment = slot.value("Attachment", "");
            EXPECT_TRUE(m_paintedSlots.count(attachment)) << in_id << "/" << key << ": no rig slot '" << attachment << "'";
            const std::string image = slot.value("Image", "");
            if (!image.empty()) {
                EXPECT_TRUE(fs::exists(m_data / (image + ".bytes"))) << in_id << "/" << key << ": " << image;
            }
        }
    }

    fs::path m_data;
    std::set<std::string> m_paintedSlots;  // slots that draw a region at rest
    std::set<std::string> m_icons;
};

TEST_F(WardrobeContentTest, EveryCustomerHasABodyAndWearsGarmentsOfTheBank) {
    const engine::Json bodies = ReadJson("Outfits/BodyPartBank.json");
    const engine::Json outfits = ReadJson("Outfits/OutfitBank.json");
    for (const char* name : {"sylphine", "ravinia", "zenobe", "morvella", "seamora", "coralind", "lupetta", "umbrine"}) {
        ASSERT_TRUE(bodies.contains(name)) << "body " << name;
        EXPECT_EQ(bodies[name].value("Category", ""), "Body") << name;
        ExpectPaintable(name, bodies[name]);
        // Character pages start blank: the body and the garments together paint the whole figure.
        std::set<std::string> painted;
        for (const auto& [key, slot] : bodies[name]["Slots"].items()) painted.insert(slot.value("Attachment", ""));
        const engine::Json record = ReadJson(std::string("Characters/") + name + "_default.json");
        for (const engine::Json& id : record["BodyData"]["Clothing"]) {
            ASSERT_TRUE(outfits.contains(id.get<std::string>())) << name << " wears " << id;
            for (const auto& [key, slot] : outfits[id.get<std::string>()]["Slots"].items()) {
                painted.insert(slot.value("Attachment", ""));
            }
        }
        for (const char* slot : {"head", "eye_left", "iris_left", "lip_top", "eyebrow_left", "hair_back", "hair_front",
                                 "body", "arm_left", "hand_left", "leg_left", "top", "sleeve_left", "bottom", "shoe_left"}) {
            EXPECT_TRUE(painted.count(slot)) << name << " leaves " << slot << " blank";
        }
    }
}

TEST_F(WardrobeContentTest, GarmentsArePaintableWithIconsAndFillTheMenus) {
    const engine::Json outfits = ReadJson("Outfits/OutfitBank.json");
    std::map<std::string, int> perCategory;
    for (const auto& [id, outfit] : outfits.items()) {
        ExpectPaintable(id, outfit);
        ++perCategory[outfit.value("Category", "")];
        EXPECT_TRUE(m_icons.count(outfit.value("IconKey", ""))) << id << ": icon '" << outfit.value("IconKey", "") << "'";
    }
    EXPECT_TRUE(outfits.contains("MakeupRobe"));
    struct Case {
        std::set<std::string> categories;
        int atLeast;
    };
    for (const Case& c : {Case{{"Top"}, 4}, Case{{"Skirt", "Trousers", "Shorts"}, 3}, Case{{"Dress_Long"}, 3},
                          Case{{"Shoes", "Boots"}, 3}, Case{{"Necklaces", "Earrings"}, 3}}) {
        int count = 0;
        for (const std::string& category : c.categories) count += perCategory[category];
        EXPECT_GE(count, c.atLeast) << *c.categories.begin();
    }
    // Modesty wears the first top and the first shorts: both must be everyday garments.
    std::string firstTop;
    std::string firstShorts;
    for (const auto& [id, outfit] : outfits.items()) {
        if (firstTop.empty() && outfit.value("Category", "") == "Top") firstTop = id;
        if (firstShorts.empty() && outfit.value("Category", "") == "Shorts") firstShorts = id;
    }
    EXPECT_EQ(firstTop, "top_polka_coral");
    EXPECT_EQ(firstShorts, "shorts_denim");
}

} // namespace
} // namespace game
