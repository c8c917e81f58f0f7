// The game run headless on the nails scene with the first customer of a new game: a tap opens
// her index nail, a zig-zag paints it red, the french tip wipes that paint, a second zig-zag paints
// over the tip, a heart sticker goes on, "copy to all" gives every nail the same, a ring goes on
// the thumb and the full validate button leaves for the lobby. Checked by the screenshots, the
// saved character file, the saved nail texture and the saved game.

#include "framework/data/FileStore.h"

#include "engine/render/Png.h"
#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using engine::testing::Rgb;

// A zig-zag over the enlarged nail (screen x 335..505, y 270..510), a point a frame.
std::string Stroke(int in_frame) {
    std::string script = std::to_string(in_frame) + " down 340 280\n";
    int x = 340;
    int y = 280;
    for (int k = 1; k < 60; ++k) {
        const int along = 170 * (k % 20) / 20;
        x = (k / 20) % 2 == 0 ? 335 + along : 505 - along;
        y = 270 + 240 * k / 60;
        script += std::to_string(in_frame + k) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return script + std::to_string(in_frame + 60) + " up " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class NailsSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-nails-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        fs::create_directories(s_dir / "save");
        // Index nail; paint; tips tab, french; colour tab; paint; stickers tab, heart; copy to all;
        // a ring; the validate button once full.
        std::ofstream(s_dir / "input.txt") << "100 tap 455 520\n" << Stroke(200) << "290 tap 1210 486\n310 tap 935 568\n330 tap 1210 670\n"
                                           << Stroke(345) << "420 tap 1210 302\n440 tap 817 568\n480 tap 90 495\n570 tap 817 518\n"
                                           << "650 tap 1130 79\n";
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) + " --headless --scene Nails --fixed-dt 0.0333333 --frames 800" +
                   " --size 1280x720 --input " + (s_dir / "input.txt").string() + " --capture " + (s_dir / "capture").string() +
                   " --capture-frames 90,270,470,600,790 > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // Pixels in the box (from the bottom left) that pass in_test.
    static int Count(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1, bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) count += in_test(engine::testing::PixelAt(in_image, x, y)) ? 1 : 0;
        }
        return count;
    }
    // The first file under the save folder whose name starts with in_prefix and ends in in_suffix.
    static std::optional<fs::path> SavedFile(const std::string& in_prefix, const std::string& in_suffix) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_dir / "save")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(in_prefix) && name.ends_with(in_suffix)) return entry.path();
        }
        return std::nullopt;
    }
    static std::vector<uint8_t> Bytes(const fs::path& in_path) {
        std::ifstream file(in_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::string Log() {
        const std::vector<uint8_t> bytes = Bytes(s_dir / "log.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

// The nail polish red of the first swatch, shaded by the nail.
bool IsPolishRed(Rgb in_c) { return in_c.r > 150 && in_c.g < 90 && in_c.b < 110; }
// The gold band of a ring.
bool IsRingGold(Rgb in_c) { return in_c.r > 200 && in_c.g > 160 && in_c.g < 225 && in_c.b < 110; }

TEST_F(NailsSceneRun, ANailIsPaintedDecoratedCopiedToTheHandAndTheActivityFinishes) {
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const std::string log = Log();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("scene 'MainMenu' loaded"), std::string::npos) << "the validate button did not lead to the lobby";

    const auto hand = Frame(90);
    const auto painted = Frame(270);
    const auto decorated = Frame(470);
    const auto copied = Frame(600);
    ASSERT_TRUE(hand && painted && decorated && copied);
    // The enlarged nail (screen x 320..520, y 255..525) turns red under the brush and stays red
    // under the second stroke over the tip; the bare hand has no red on its nails.
    const int nailBox[] = {320, 255, 520, 525};
    EXPECT_GT(Count(*painted, nailBox[0], nailBox[1], nailBox[2], nailBox[3], IsPolishRed), 3000);
    EXPECT_GT(Count(*decorated, nailBox[0], nailBox[1], nailBox[2], nailBox[3], IsPolishRed), 3000);
    // Back on the hand every fingertip (screen x 300..660, y 380..600) shows the copied red, and a
    // gold ring sits on the thumb; none of it was there before.
    EXPECT_EQ(Count(*hand, 300, 300, 660, 600, IsPolishRed), 0);
    EXPECT_GT(Count(*copied, 300, 300, 660, 600, IsPolishRed), 1000);
    EXPECT_EQ(Count(*hand, 380, 180, 470, 280, IsRingGold), 0);
    EXPECT_GT(Count(*copied, 380, 180, 470, 280, IsRingGold), 40);

    // The character file: every nail has the french tip and the heart, the thumb the ring.
    const std::optional<fs::path> customer = SavedFile("", "_customer.json");
    ASSERT_TRUE(customer) << "no character file under " << (s_dir / "save");
    const std::vector<uint8_t> customerBytes = Bytes(*customer);
    const nlohmann::json character = nlohmann::json::parse(customerBytes.begin(), customerBytes.end(), nullptr, false);
    ASSERT_TRUE(character.is_object());
    const nlohmann::json& nails = character["NailsData"]["Nails"];
    ASSERT_EQ(nails.size(), 5u) << character.dump();
    for (const nlohmann::json& nail : nails) {
        EXPECT_EQ(nail["Tip"], "tip_french") << nail.dump();
        ASSERT_EQ(nail["Attachments"]["stickers"].size(), 1u) << nail.dump();
        EXPECT_EQ(nail["Attachments"]["stickers"][0]["name"], "nail_sticker_heart");
    }
    EXPECT_EQ(character["HandData"]["Rings"], nlohmann::json({{"thumb_ring_slot", "ring_heart"}})) << character.dump();

    // The painted nail layer went to its own file: the paint is in it.
    const std::optional<fs::path> texture = SavedFile("NailsPersistent_", ".png");
    ASSERT_TRUE(texture) << "no nail texture saved";
    const std::optional<engine::PngImage> layer = engine::DecodePng(Bytes(*texture), 4);
    ASSERT_TRUE(layer);
    int red = 0;
    for (std::size_t i = 0; i + 3 < layer->m_pixels.size(); i += 4) {
        red += layer->m_pixels[i] > 150 && layer->m_pixels[i + 1] < 90 && layer->m_pixels[i + 3] > 200 ? 1 : 0;
    }
    EXPECT_GT(red, 200) << "the saved nail layer holds no paint";

    // The game: the customer's nails visit is done.
    const std::optional<fs::path> gameFile = SavedFile("Game.json", "");
    ASSERT_TRUE(gameFile);
    const std::optional<std::string> text = game::FileStore::Decipher(Bytes(*gameFile));
    ASSERT_TRUE(text);
    const nlohmann::json gameSave = nlohmann::json::parse(*text, nullptr, false);
    bool nailsDone = false;
    for (const auto& [name, entry] : gameSave["Customers"].items()) nailsDone = nailsDone || entry["Activities"]["NAILS"]["State"] == "COMPLETED";
    EXPECT_TRUE(nailsDone) << gameSave.dump();
}

} // namespace
