#pragma once
// The built data tree for benchmarks that measure packaged content, and the customer rig copied
// from it into an avatar test world. Header-only: included by the binaries that link character/.

#include "character/tests/AvatarFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

namespace fs = std::filesystem;

// The built data tree: MAKEOVER_DATA_DIR, else "data" beside the benchmark's folder.
inline fs::path DataTree() {
    if (const char* data = std::getenv("MAKEOVER_DATA_DIR")) return data;
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path() / "data";
}

// The avatar world with the packaged customer rig in place of the test rig, its own atlas as the
// pages' layout.
inline bool UsePackagedRig(game::testing::AvatarWorld& io_world) {
    const fs::path folder = DataTree() / "Skeletons/Character";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        io_world.World().WriteData("Skeletons/Character/" + entry.path().filename().string(), bytes);
        if (entry.path().extension() == ".atlas") {
            for (const char* level : {"Med", "High"}) {
                io_world.World().WriteData(std::string("CharacterMasterRig/") + level + "/character_master_rig.atlas.txt", bytes);
            }
        }
    }
    for (const char* rig : {"Character", "CharacterMed"}) {
        io_world.World().WriteData(std::string("CharacterMasterRig/") + rig + ".json",
                                   R"({"name": "Rig", "components": [{"type": "SkeletonAnimation", "m_skeletonDataAsset": "Skeletons/Character/Character"}]})");
    }
    auto settings = std::make_shared<game::CharacterAnimationSettings>();
    settings->Body_IdleAnimations = {{"idle", 1.0f, ""}, {"blink", 1.0f, ""}};
    settings->AttractAnimations = {{"wave", 1.0f, ""}};
    settings->AttractTimer = {4.0f, 2.0f, 2};
    io_world.m_settings = settings;
    return !error;
}

// Copies a folder of the built data tree ("Outfits") into the test world's data tree; false
// when the folder is missing.
inline bool CopyPackagedFolder(engine::testing::TestWorld& io_world, const std::string& in_folder) {
    std::error_code error;
    const fs::path root = DataTree();
    for (auto it = fs::recursive_directory_iterator(root / in_folder, error); !error && it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        std::ifstream file(it->path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        io_world.WriteData(fs::relative(it->path(), root).string(), bytes);
    }
    return !error;
}

} // namespace bench
