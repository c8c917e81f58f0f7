// The game run headless on the skeleton viewer with a scripted tap: before the tap the skeleton
// idles with open eyes, after it the cross-fade has brought in the dance (eyes closed, arms up).

#include "engine/render/Png.h"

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

std::optional<engine::PngImage> ReadFrame(const fs::path& in_dir, int in_frame) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%05d.png", in_frame);
    std::ifstream file(in_dir / name, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) return std::nullopt;
    return engine::DecodePng(bytes, 3);
}

// Pixels of the eyes' dark plum colour.
int CountEyePixels(const engine::PngImage& in_image) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < in_image.m_pixels.size(); i += 3) {
        const int r = in_image.m_pixels[i], g = in_image.m_pixels[i + 1], b = in_image.m_pixels[i + 2];
        if (std::abs(r - 0x4a) < 24 && std::abs(g - 0x2c) < 24 && std::abs(b - 0x4f) < 24) ++count;
    }
    return count;
}

TEST(SkeletonViewerRun, ATapCrossFadesFromTheIdleToTheDance) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-skeleton-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::ofstream(dir / "input.txt") << "30 tap 640 360\n";
    const std::string command = std::string(MAKEOVER_EXECUTABLE) + " --headless --scene SkeletonViewer --fixed-dt 0.0166667" +
                                " --frames 100 --size 1280x720 --input " + (dir / "input.txt").string() + " --capture " +
                                (dir / "capture").string() + " --capture-frames 20,95 > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<engine::PngImage> idle = ReadFrame(dir / "capture", 20);
    const std::optional<engine::PngImage> dance = ReadFrame(dir / "capture", 95);
    ASSERT_TRUE(idle && dance);
    // Open eyes are two dark ovals; closed ones two thin arcs.
    const int open = CountEyePixels(*idle), closed = CountEyePixels(*dance);
    EXPECT_GT(open, 1000);
    EXPECT_LT(closed * 2, open) << open << " " << closed;
    fs::remove_all(dir);
}

} // namespace
