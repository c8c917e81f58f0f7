// The game run headless on the flow's test scene with a scripted tap on "Open" and then on
// "Close": the screenshots show the curtain closing, the pop-up and the base screen again.

#include "engine/io/Files.h"
#include "engine/testing/CapturedFrames.h"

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

class FlowSceneRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("makeover-flow-e2e-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "capture");
        std::ofstream(s_dir / "input.txt") << "30 tap 640 135\n120 tap 640 225\n";
        const std::string command = std::string(MAKEOVER_EXECUTABLE) + " --headless --scene FlowTest --fixed-dt 0.0333333" +
                                    " --frames 200 --size 1280x720 --input " + (s_dir / "input.txt").string() +
                                    " --capture " + (s_dir / "capture").string() + " --capture-frames 25,42,100,140,195" +
                                    " > " + (s_dir / "log.txt").string() + " 2>&1";
        s_exitCode = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static std::optional<engine::PngImage> Frame(int in_frame) { return engine::testing::ReadCapturedFrame(s_dir / "capture", in_frame); }
    // The pixel at (x, y) from the bottom left.
    static Rgb At(const engine::PngImage& in_image, int in_x, int in_y) { return engine::testing::PixelAt(in_image, in_x, in_y); }

    static inline fs::path s_dir;
    static inline int s_exitCode = -1;
};

TEST_F(FlowSceneRun, TapsOpenAndCloseThePopUpBehindTheCurtain) {
    ASSERT_EQ(s_exitCode, 0) << engine::Files::ReadText(s_dir / "log.txt").value_or("(no log)");
    struct Shot { int m_frame; bool m_curtainAtLeftEdge; bool m_popUpWhite; };
    const Shot k_shots[] = {
        {25, false, false},   // the base screen
        {42, true, false},    // the curtain closing over it
        {100, false, true},   // the pop-up, curtain open again
        {195, false, false},  // back on the base screen
    };
    for (const Shot& shot : k_shots) {
        SCOPED_TRACE(shot.m_frame);
        std::optional<engine::PngImage> image = Frame(shot.m_frame);
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->m_width, 1280);
        const Rgb edge = At(*image, 60, 360);
        EXPECT_EQ(edge.r - edge.g > 60, shot.m_curtainAtLeftEdge) << edge.r << "," << edge.g << "," << edge.b;
        const Rgb panel = At(*image, 450, 380);
        EXPECT_EQ(panel.g > 250 && panel.b > 250, shot.m_popUpWhite) << panel.r << "," << panel.g << "," << panel.b;
    }
}

} // namespace
