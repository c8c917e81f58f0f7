// The game run headless on the "MovieTest" scene: the screenshots show the intro movie (the
// first customer in her pink dress at 5.5 s), and a tap ends it, uncovering the scene.

#include "engine/io/Files.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(MovieSceneRun, ShowsTheIntroUntilATapEndsIt) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-movie-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "capture");
    std::ofstream(dir / "input.txt") << "57 tap 640 360\n";
    const std::string command = std::string(MAKEOVER_EXECUTABLE) + " --headless --scene MovieTest --fixed-dt 0.1" +
                                " --frames 60 --size 1280x720 --input " + (dir / "input.txt").string() + " --capture " +
                                (dir / "capture").string() + " --capture-frames 55,59 > " + (dir / "log.txt").string() +
                                " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    struct Shot { const char* m_file; bool m_movie; };
    for (const Shot& shot : {Shot{"frame_00055.png", true}, Shot{"frame_00059.png", false}}) {
        SCOPED_TRACE(shot.m_file);
        const std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(dir / "capture" / shot.m_file);
        ASSERT_TRUE(bytes.has_value());
        engine::Texture image(1, 1, engine::TextureFormat::RGB24);
        ASSERT_TRUE(image.LoadImage(*bytes));
        // Low on the left: the first customer's dress in the movie, the scene's pale pink without it.
        const engine::Color32 dress = image.GetPixel32(100, 70);
        EXPECT_EQ(dress.r > 230 && dress.g < 160, shot.m_movie) << int(dress.r) << "," << int(dress.g) << "," << int(dress.b);
        EXPECT_EQ(dress.g > 200, !shot.m_movie);
    }
    fs::remove_all(dir);
}

} // namespace
