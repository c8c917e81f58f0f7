/*
 * Checks that named gradients and palettes come out of a gradient image plus its JSON record. Each
 * test writes both files into the test world before first asking for the bank, since the bank is
 * built from what it finds there. The small fixtures pin row order, saved edits and duplicate
 * names, while the last test runs the same lookups over the packaged data. Colours are compared
 * after conversion to 8 bits where they come from image pixels.
 */
#include "character/tests/TextureFixtures.h"
#include "character/texture/ColourGradientBank.h"
#include "character/texture/TextureRegion.h"
#include "progress/badges/RewardGraphicSources.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace game {
namespace {

using testing::PatternPixel;

class ColourGradientTests : public ::testing::Test {
protected:
    // A 3 x 16 image whose pixel (x, y) is PatternPixel(x, y), and a record naming some rows.
    void WriteFixture(std::string_view in_json) {
        m_world.World().WriteData("CustomisableTexture/gradients_tex.bytes", testing::EncodePattern(3, 16));
        m_world.World().WriteData("CustomisableTexture/gradients.json", in_json);
    }

    testing::TextureServiceWorld m_world;
};

// Record rows count from the top, but PatternPixel's y counts from the bottom. In a 16-row image,
// Row 0 is y = 15 and Row 15 is y = 0.
TEST_F(ColourGradientTests, GradientsAreImageRowsFromTheTop) {
    WriteFixture(R"({"Palettes": {"Lips": ["Top", "Pair"]},
                     "Gradients": [{"Name": "Top", "Row": 0}, {"Name": "Bottom", "Row": 15},
                                   {"Name": "Pair", "Row": 5, "Size": 2}]})");
    ColourGradientBank& bank = ColourGradientBank::GetInstance();
    ASSERT_NE(bank.GetGradient("Top"), nullptr);
    const std::span<Colour> top = bank.GetGradient("Top")->Colors();
    ASSERT_EQ(top.size(), 3u);  // one colour per image column
    EXPECT_EQ(engine::ToColor32(top[2]), PatternPixel(2, 15));
    EXPECT_EQ(engine::ToColor32(bank.GetGradient("Bottom")->Colors()[0]), PatternPixel(0, 0));
    // A gradient of Size 2 starts at its named row and goes on upwards: Row 5 is y = 15 - 5 = 10,
    // followed by y = 11. With three columns, index 3 is the first colour of the second row.
    const std::span<Colour> pair = bank.GetGradient("Pair")->Colors();
    ASSERT_EQ(pair.size(), 6u);
    EXPECT_EQ(engine::ToColor32(pair[0]), PatternPixel(0, 10));  // image row 5 first
    EXPECT_EQ(engine::ToColor32(pair[3]), PatternPixel(0, 11));  // then image row 4
    EXPECT_EQ(bank.GetPalette("Lips"), (std::vector<std::string>{"Top", "Pair"}));
    EXPECT_TRUE(bank.GetPalette("Nope").empty());
    EXPECT_EQ(bank.GetGradient("Nope"), nullptr);
    EXPECT_EQ(&ColourGradientBank::GetInstance(), &bank);
    // The event rewards read the same colours; an unknown gradient has none.
    const RewardGraphicSources& rewards = m_world.World()->GetContext().Get<RewardGraphicSources>();
    std::vector<glm::vec4> colours;
    ASSERT_TRUE(rewards.m_gradientColours("Pair", colours));
    EXPECT_EQ(colours, std::vector<glm::vec4>(pair.begin(), pair.end()));
    EXPECT_FALSE(rewards.m_gradientColours("Nope", colours));
}

TEST_F(ColourGradientTests, SavedGradientsOverrideThePackagedImage) {
    constexpr const char* k_json = R"({"Palettes": {}, "Gradients": [{"Name": "Top", "Row": 0}]})";
    WriteFixture(k_json);
    // This pointer leads into the bank's own gradient, so the edit below changes the colours that
    // SaveGradient then writes out.
    ColourGradient* top = ColourGradientBank::GetInstance().GetGradient("Top");
    ASSERT_NE(top, nullptr);
    top->Colors()[1] = Colour(1.0f, 0.0f, 1.0f, 1.0f);  // painters see it at once
    ColourGradientBank::GetInstance().SaveGradient(*top);
    EXPECT_TRUE(RuntimeFileUtils::DoesFileExist("gradients_tex.png", RuntimeFileUtils::Location::PERSISTENT));

    m_world.Restart();  // a new run: a new bank over the saved image
    ColourGradient* again = ColourGradientBank::GetInstance().GetGradient("Top");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, top);
    EXPECT_EQ(engine::ToColor32(again->Colors()[1]), (Colour32{255, 0, 255, 255}));
    // The neighbouring colour was not edited and must survive the round trip, so saving one
    // gradient keeps its other pixels.
    EXPECT_EQ(engine::ToColor32(again->Colors()[0]), PatternPixel(0, 15));
}

TEST_F(ColourGradientTests, DuplicateNamesKeepTheFirst) {
    WriteFixture(R"({"Gradients": [{"Name": "Twice", "Row": 0}, {"Name": "Twice", "Row": 1}]})");
    // The capture has to start before the bank is first requested, because the duplicate is
    // reported while the record is being read.
    engine::ScopedLogCapture log;
    ColourGradient* twice = ColourGradientBank::GetInstance().GetGradient("Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->Row, 0);
    EXPECT_TRUE(log.Contains("named twice", engine::LogLevel::ERROR));
}

TEST_F(ColourGradientTests, PackagedGradientsHoldEveryNameTheGameAsks) {
    const char* data = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(data, nullptr) << "MAKEOVER_DATA_DIR names the packaged data tree (ctest sets it)";
    for (const char* file : {"CustomisableTexture/gradients.json", "CustomisableTexture/gradients_tex.bytes"}) {
        const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(std::filesystem::path(data) / file);
        ASSERT_TRUE(bytes.has_value()) << file;
        // The iterator range copies every byte, zeros included, which the binary image needs; a C
        // string would end at the first zero.
        m_world.World().WriteData(file, std::string(bytes->begin(), bytes->end()));
    }
    ColourGradientBank& bank = ColourGradientBank::GetInstance();
    // Seven plain colours and four names for each of eight characters, such as LipsZenobe and
    // LidsZenobeNatural, make 39 names. The palette members are added below, so a palette that
    // lists an undefined gradient fails too.
    std::vector<std::string> names = {"Red", "Magenta", "Brown", "Black", "Yellow", "Blue", "Purple"};
    for (const char* character : {"Sylphine", "Ravinia", "Zenobe", "Morvella", "Seamora", "Coralind", "Lupetta", "Umbrine"}) {
        for (const char* kind : {"Lips", "Brows", "Lids"}) names.push_back(std::string(kind) + character);
        names.push_back(std::string("Lids") + character + "Natural");
    }
    for (const char* palette : {"Hair", "Lips", "Brows", "Nails", "Skin"}) {
        const std::vector<std::string> members = bank.GetPalette(palette);
        EXPECT_FALSE(members.empty()) << palette;
        names.insert(names.end(), members.begin(), members.end());
    }
    for (const std::string& name : names) {
        const ColourGradient* gradient = bank.GetGradient(name);
        ASSERT_NE(gradient, nullptr) << name;
        // Must stop the test rather than just record a failure, since the next line reads index 4.
        ASSERT_GE(gradient->Colors().size(), 6u) << name;
        EXPECT_EQ(gradient->Colors()[4].a, 1.0f) << name;
        // Shadow to highlight: painters sample them by luminance.
        EXPECT_LT(glm::length(glm::vec3(gradient->Colors().front())), glm::length(glm::vec3(gradient->Colors().back()))) << name;
    }
}

} // namespace
} // namespace game
