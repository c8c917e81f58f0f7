// The game run headless from its boot scene for a few thousand frames: its resident memory,
// sampled while it runs, stays flat once the first screens have loaded.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Resident set of a process in kB, 0 once it has gone.
long ResidentKilobytes(pid_t in_pid) {
    std::ifstream status("/proc/" + std::to_string(in_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

TEST(MemorySoak, ResidentMemoryStaysFlatOverThousandsOfHeadlessFrames) {
    const fs::path dir = fs::temp_directory_path() / ("makeover-soak-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "log.txt").string();
    // Saves and caches go to the temporary folder; the sanitiser's quarantine of freed blocks
    // is kept small so that it does not read as growth of the game's own.
    for (const char* root : {"MAKEOVER_PERSISTENT_DIR", "MAKEOVER_CACHE_DIR", "MAKEOVER_PICTURES_DIR"}) {
        setenv(root, dir.c_str(), 1);
    }
    setenv("ASAN_OPTIONS", "quarantine_size_mb=16", 1);

    // The lobby, where a new player waits at the age gate (the splash before it only loads).
    std::vector<std::string> args = {MAKEOVER_EXECUTABLE, "--headless", "--scene", "MainMenu", "--frames", "4000",
                                     "--fixed-dt", "0.0166667", "--size", "640x360"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    std::vector<long> samples;
    for (int status = 0; waitpid(pid, &status, WNOHANG) == 0;) {
        if (const long resident = ResidentKilobytes(pid); resident > 0) samples.push_back(resident);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << log;
    ASSERT_GE(samples.size(), 20u) << "the run ended too soon to measure; see " << log;

    // The first third warms up (boot scene, atlases, fonts, the first screens).
    const std::size_t warmUp = samples.size() / 3;
    const long settled = samples[warmUp];
    const long peak = *std::max_element(samples.begin() + static_cast<std::ptrdiff_t>(warmUp), samples.end());
    EXPECT_LE(peak, settled + settled / 10) << "resident " << settled << " kB after warm-up, peak " << peak << " kB";
    if (!HasFailure()) fs::remove_all(dir);
}

} // namespace
