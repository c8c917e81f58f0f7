#pragma once
// A test world in a temporary folder; its banks belong to this world, so each test loads them
// afresh from the fixture files it writes.

#include "progress/banks/EventRewardMetadata.h"
#include "progress/banks/GameSettingsBank.h"
#include "progress/banks/LockBank.h"
#include "progress/banks/RewardBank.h"
#include "progress/game/CustomerRequestMetaData.h"
#include "progress/tutorial/TutorialBank.h"

#include "engine/testing/TestWorld.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/RuntimeFileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace game::testing {

class ProgressTest : public ::testing::Test {
protected:
    // A packaged resource at its path ("Metadata/Locks" → data/Metadata/Locks.json).
    void WritePackaged(std::string_view in_path, std::string_view in_json) {
        m_world.WriteData(std::string(in_path) + ".json", in_json);
    }
    // A save file written as the game writes it (enciphered).
    void WriteSave(std::string_view in_name, std::string_view in_json) {
        ASSERT_TRUE(RuntimeFileUtils::SaveToFileEncrypted(in_json, std::string(in_name) + ".json", FileLocation::PERSISTENT));
    }
    // The saved file's JSON, deciphered; null when missing.
    engine::Json ReadSave(std::string_view in_name) {
        auto json = JsonUtils::ParseJsonFileFromLocation<engine::Json>(in_name, FileLocation::PERSISTENT);
        return json ? *json : engine::Json();
    }
    bool SaveExists(std::string_view in_name) {
        return RuntimeFileUtils::DoesFileExist(std::string(in_name), FileLocation::PERSISTENT);
    }
    std::filesystem::path SaveFolder() { return RuntimeFileUtils::BuildLocationFilePath(FileLocation::PERSISTENT); }

    engine::testing::TestWorld m_world{0.0};  // time moves only when a test advances it
};

} // namespace game::testing
