// The game run headless on the make-up scene with a customer of the game's own making: her
// eyelids take an eye shadow, her lips a lipstick, two stickers go on her cheeks (the second
// pinched and turned by two touches), and the validate button, once full, finishes the visit.
// Checked by the screenshots, the painted make-up texture and the customer's saved record (her
// stickers, and the hair accessory the make-up scene never shows but must keep), and by the run
// ending in the lobby.

#include "engine/render/Png.h"
#include "engine/testing/CapturedFrames.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using engine::testing::Rgb;

// 20 frames a second on a 1280 x 720 screen, positions from the bottom left. The tabs run down
// the left edge, the open menu's buttons beside them; the face fills the middle.
constexpr const char* k_script = R"(30 tap 200 622
40 down 600 490
42 move 628 490
44 move 656 490
46 move 684 490
48 move 710 490
50 move 682 490
52 move 654 490
54 move 626 490
56 move 600 490
58 move 628 490
60 move 656 490
62 move 684 490
64 up 684 490
66 down 830 490
68 move 858 490
70 move 886 490
72 move 914 490
74 move 940 490
76 move 912 490
78 move 884 490
80 move 856 490
82 move 830 490
84 move 858 490
86 move 886 490
88 move 914 490
90 up 914 490
92 tap 56 360
102 tap 200 622
112 down 725 276
114 move 746 276
116 move 767 276
118 move 788 276
120 move 809 276
122 move 830 276
124 move 830 276
126 move 809 276
128 move 788 276
130 move 767 276
132 move 746 276
134 move 725 276
136 up 725 276
138 down 725 276
140 move 746 276
142 move 767 276
144 move 788 276
146 move 809 276
148 move 830 276
150 move 830 276
152 move 809 276
154 move 788 276
156 move 767 276
158 move 746 276
160 move 725 276
162 up 725 276
164 down 725 276
166 move 746 276
168 move 767 276
170 move 788 276
172 move 809 276
174 move 830 276
176 move 830 276
178 move 809 276
180 move 788 276
182 move 767 276
184 move 746 276
186 move 725 276
188 up 725 276
190 down 725 276
192 move 746 276
194 move 767 276
196 move 788 276
198 move 809 276
200 move 830 276
202 move 830 276
204 move 809 276
206 move 788 276
208 move 767 276
210 move 746 276
212 move 725 276
214 up 725 276
216 down 725 276
218 move 746 276
220 move 767 276
222 move 788 276
224 move 809 276
226 move 830 276
228 move 830 276
230 move 809 276
232 move 788 276
234 move 767 276
236 move 746 276
238 move 725 276
240 up 725 276
242 down 725 276
244 move 746 276
246 move 767 276
248 move 788 276
250 move 809 276
252 move 830 276
254 move 830 276
256 move 809 276
258 move 788 276
260 move 767 276
262 move 746 276
264 move 725 276
266 up 725 276
268 down 725 276
270 move 746 276
272 move 767 276
274 move 788 276
276 move 809 276
278 move 830 276
280 move 830 276
282 move 809 276
284 move 788 276
286 move 767 276
288 move 746 276
290 move 725 276
292 up 725 276
294 down 725 276
296 move 746 276
298 move 767 276
300 move 788 276
302 move 809 276
304 move 830 276
306 move 830 276
308 move 809 276
310 move 788 276
312 move 767 276
314 move 746 276
316 move 725 276
318 up 725 276
320 down 725 276
322 move 746 276
324 move 767 276
326 move 788 276
328 move 809 276
330 move 830 276
332 move 830 276
334 move 809 276
336 move 788 276
338 move 767 276
340 move 746 276
342 move 725 276
344 up 725 276
352 tap 56 60
362 tap 200 622
372 down 736 108
374 move 720 150
376 move 700 190
378 move 680 220
380 move 660 240
382 move 645 250
384 up 645 250
392 tap 200 478
402 down 0 736 108
404 down 1 836 108
406 move 1 866 108
408 move 1 896 108
410 move 1 926 108
412 up 1 926 108
414 move 0 780 150
416 move 0 840 200
418 move 0 880 235
420 move 0 900 250
424 up 0 900 250
462 tap 1165 105
)";

class MakeUpSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-makeup-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        std::ofstream(s_dir / "input.txt") << k_script;
        // A first short run makes the game, its active customer (who asks for make-up) and her
        // record; she then gets a hair accessory before the make-up visit.
        s_prepareCode = Run("--frames 3", "prepare.txt");
        const fs::path record = CustomerRecord();
        if (s_prepareCode == 0 && !record.empty()) {
            nlohmann::json customer = nlohmann::json::parse(ReadText(record), nullptr, false);
            if (customer.is_object()) {
                customer["AttachmentsData"]["accessories"] = nlohmann::json::array(
                    {{{"name", "bow_pink"}, {"attachmentType", "HAIR"}, {"strandIndex", 3}, {"strandLength", 0.4}}});
                std::ofstream(record) << customer.dump();
                s_accessoryAdded = true;
            }
        }
        s_exitCode = Run("--frames 540 --input " + (s_dir / "input.txt").string() + " --capture " + (s_dir / "capture").string() +
                             " --capture-frames 28,92,350,390,440,458,539",
                         "log.txt");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static int Run(const std::string& in_arguments, const char* in_log) {
        std::string command;
        for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
            command += std::string(root) + "=" + (s_dir / "save").string() + " ";
        }
        command += std::string(MAKEOVER_EXECUTABLE) +
                   " --headless --scene Makeup --fixed-dt 0.05 --size 1280x720 " + in_arguments + " > " + (s_dir / in_log).string() +
                   " 2>&1";
        return std::system(command.c_str());
    }
    static std::string ReadText(const fs::path& in_file) {
        std::ifstream file(in_file, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The saved file whose name ends in in_suffix; empty when there is none.
    static fs::path SavedFile(const std::string& in_suffix) {
        if (!fs::exists(s_dir / "save")) return {};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(s_dir / "save")) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= in_suffix.size() && name.compare(name.size() - in_suffix.size(), in_suffix.size(), in_suffix) == 0) {
                return entry.path();
            }
        }
        return {};
    }
    static fs::path CustomerRecord() { return SavedFile("_customer.json"); }
    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // Pixels of the box (from the bottom left) that pass the test.
    static int Count(const engine::PngImage& in_image, int in_x0, int in_y0, int in_x1, int in_y1, bool (*in_test)(Rgb)) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) count += in_test(engine::testing::PixelAt(in_image, x, y)) ? 1 : 0;
        }
        return count;
    }
    // Pixels of the box that differ clearly between two frames.
    static int Changed(const engine::PngImage& in_a, const engine::PngImage& in_b, int in_x0, int in_y0, int in_x1, int in_y1) {
        int count = 0;
        for (int y = in_y0; y < in_y1; ++y) {
            for (int x = in_x0; x < in_x1; ++x) {
                const Rgb a = engine::testing::PixelAt(in_a, x, y);
                const Rgb b = engine::testing::PixelAt(in_b, x, y);
                count += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60 ? 1 : 0;
            }
        }
        return count;
    }

    static inline fs::path s_dir;
    static inline int s_prepareCode = -1;
    static inline int s_exitCode = -1;
    static inline bool s_accessoryAdded = false;
};

bool IsCherry(Rgb in_c) { return in_c.r > 150 && in_c.g < 70 && in_c.b < 100; }
bool IsStarYellow(Rgb in_c) { return in_c.r > 230 && in_c.g > 180 && in_c.b < 120; }
bool IsHeartPink(Rgb in_c) { return in_c.r > 230 && in_c.g < 140 && in_c.b > 100 && in_c.b < 190; }
bool IsTickGreen(Rgb in_c) { return in_c.r < 140 && in_c.g > 180 && in_c.b < 170; }

TEST_F(MakeUpSceneRun, PaintedLidsAndLipsAndTwoStickersAreSavedAndTheVisitEndsInTheLobby) {
    ASSERT_EQ(s_prepareCode, 0) << "see " << (s_dir / "prepare.txt");
    ASSERT_TRUE(s_accessoryAdded) << "no customer record after the first run";
    ASSERT_EQ(s_exitCode, 0) << "see " << (s_dir / "log.txt");
    const auto start = Frame(28);
    const auto lids = Frame(92);
    const auto lips = Frame(350);
    const auto firstSticker = Frame(390);
    const auto pinched = Frame(440);
    const auto filled = Frame(458);
    const auto lobby = Frame(539);
    ASSERT_TRUE(start && lids && lips && firstSticker && pinched && filled && lobby);

    // The left eyelid takes the eye shadow, the lips the cherry lipstick.
    EXPECT_GT(Changed(*start, *lids, 590, 470, 720, 510), 300);
    EXPECT_GT(Count(*lips, 720, 255, 830, 295, IsCherry), Count(*start, 720, 255, 830, 295, IsCherry) + 800);
    // A heart on her left cheek, then a star, turned and grown, on her right one.
    EXPECT_GT(Count(*firstSticker, 600, 250, 700, 350, IsHeartPink), 600);
    EXPECT_GT(Count(*pinched, 830, 230, 960, 380, IsStarYellow), 2500);
    // The full validate button shows its tick (the tutorial's hand points at it from above).
    EXPECT_GT(Count(*filled, 1100, 40, 1250, 170, IsTickGreen), 1500);
    EXPECT_LT(Count(*start, 1100, 40, 1250, 170, IsTickGreen), 100);

    // The painted make-up texture, the customer's stickers and her accessory kept.
    const fs::path texture = SavedFile("MakeUpPersistent_seamora.png");
    ASSERT_FALSE(texture.empty());
    const std::string bytes = ReadText(texture);
    const std::optional<engine::PngImage> image =
        engine::DecodePng(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 3);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(Count(*image, 0, 0, image->m_width, image->m_height, IsCherry), 200);
    const nlohmann::json customer = nlohmann::json::parse(ReadText(CustomerRecord()), nullptr, false);
    ASSERT_TRUE(customer.is_object());
    const nlohmann::json& attachments = customer["AttachmentsData"];
    ASSERT_EQ(attachments["stickers"].size(), 2u) << attachments.dump();
    EXPECT_EQ(attachments["stickers"][0]["name"], "sticker_heart");
    EXPECT_EQ(attachments["stickers"][1]["name"], "sticker_star");
    EXPECT_GT(attachments["stickers"][1]["scaleOffset"]["x"].get<float>(), attachments["stickers"][0]["scaleOffset"]["x"].get<float>());
    ASSERT_EQ(attachments["accessories"].size(), 1u) << attachments.dump();
    EXPECT_EQ(attachments["accessories"][0]["name"], "bow_pink");

    // The visit ends in the lobby.
    EXPECT_NE(ReadText(s_dir / "log.txt").find("scene 'MainMenu' loaded"), std::string::npos);
}

} // namespace
