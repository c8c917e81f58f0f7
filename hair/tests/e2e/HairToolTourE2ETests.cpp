// The game run headless on the hair tool scene with the scripted tour: the screenshots show the
// water on the hair, the hair cut short, and at the end the hair dyed red with accessories in it.

#include "engine/testing/CapturedFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using engine::testing::Rgb;

class HairToolTourRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-hairtools-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        const std::string command = std::string(MAKEOVER_EXECUTABLE) + " --headless --scene HairToolTest --fixed-dt 0.0166667" +
                                    " --frames 1520 --size 1280x720 --input " + HAIR_TOOL_TOUR +
                                    " --capture " + (s_dir / "capture").string() + " --capture-frames 99,200,770,1510" +
                                    " > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    // Pixels of a frame in [x0, x1) x [y0, y1) (from the bottom left) that pass the test.
    static int Count(int in_frame, int in_x0, int in_y0, int in_x1, int in_y1, const std::function<bool(const Rgb&)>& in_test) {
        const std::optional<engine::PngImage> image = engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame);
        if (!image) return -1;
        int count = 0;
        for (int y = in_y0; y < in_y1; y += 2) {
            for (int x = in_x0; x < in_x1; x += 2) count += in_test(engine::testing::PixelAt(*image, x, y)) ? 1 : 0;
        }
        return count;
    }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

bool Brown(const Rgb& in_c) { return in_c.r > 90 && in_c.r < 210 && in_c.g > 45 && in_c.g < in_c.r - 25 && in_c.b < in_c.g; }
bool Water(const Rgb& in_c) { return in_c.b > in_c.r + 40 && in_c.b > 180; }
bool Red(const Rgb& in_c) { return in_c.r > 150 && in_c.g < 90 && in_c.b < 120; }
bool Yellow(const Rgb& in_c) { return in_c.r > 220 && in_c.g > 180 && in_c.b < 130; }

TEST_F(HairToolTourRun, WashesCutsDyesAndDecoratesTheHair) {
    ASSERT_EQ(s_exitCode, 0);
    // Long hair to the left of the face before the scissors, little of it after.
    const int longHair = Count(99, 350, 300, 480, 470, Brown);
    const int cutHair = Count(770, 350, 300, 480, 470, Brown);
    EXPECT_GT(longHair, 1000);
    EXPECT_LT(cutHair, longHair / 3) << longHair;
    // Water falls over the head while the shower runs.
    EXPECT_GT(Count(200, 560, 250, 820, 700, Water), 100);
    // At the end: red bands in the hair right of the face, and yellow accessories on the fringe.
    EXPECT_GT(Count(1510, 700, 280, 830, 620, Red), 300);
    EXPECT_GT(Count(1510, 560, 480, 720, 620, Yellow), 80);
}

} // namespace
