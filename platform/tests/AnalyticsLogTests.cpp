/*
 * Runs the analytics log against real files in a temporary folder and reads the results back. The
 * tests cover line format and escaping, moving a full file aside, and a folder that cannot be
 * created. Each one calls Flush before checking, because the writer thread would otherwise append
 * at a time of its own. The fixture removes the folder after each test.
 */
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "platform/sdk/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct AnalyticsLogFixture : ::testing::Test {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share the path, so the clean-up in the destructor matters.
    std::filesystem::path m_base =
        std::filesystem::temp_directory_path() / ("analytics-log-test-" + std::to_string(::getpid()));
    std::filesystem::path m_file = m_base / "analytics" / "events.jsonl";
    // Runs after the test body's locals are gone, so the log has already joined its writer and
    // cannot recreate the folder.
    ~AnalyticsLogFixture() override { std::filesystem::remove_all(m_base); }

    std::vector<nlohmann::json> ReadLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_file);
        // parse throws on a malformed line, so a broken record fails the test here.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsLogFixture, WritesOneEscapedObjectALineInOrderAtFlush) {
    platform::AnalyticsLog log(m_file);
    // The name is plain text that Write must escape, while the params are already JSON and must
    // arrive unchanged.
    log.Write("event", "Salon \"best\"\n\\look", R"({"Item":"a\"b"})");
    log.Write("timedStart", "Salon_scene_duration", "");
    log.Flush();
    const std::vector<nlohmann::json> lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[0]["kind"], "event");
    EXPECT_EQ(lines[0]["name"], "Salon \"best\"\n\\look");
    EXPECT_EQ(lines[0]["params"]["Item"], "a\"b");
    EXPECT_EQ(lines[1]["seq"], 2);
    // Empty params text was written as {}, which parses to an empty object.
    EXPECT_TRUE(lines[1]["params"].empty());

    std::string control;
    // The explicit length of 2 covers the control byte and the x.
    platform::AnalyticsLog::AppendJsonString(control, std::string_view("\x01x", 2));
    EXPECT_EQ(control, "\"\\u0001x\"");
}

TEST_F(AnalyticsLogFixture, MovesAFullFileAsideAndKeepsWriting) {
    std::filesystem::create_directories(m_file.parent_path());
    {
        std::ofstream big(m_file, std::ios::binary);
        // Exactly the limit, which checks that a file moves aside on reaching the size, not only
        // on passing it.
        big << std::string(platform::AnalyticsLog::k_rotateBytes, 'x');
    }
    platform::AnalyticsLog log(m_file);
    log.Write("event", "After", "{}");
    log.Flush();
    std::filesystem::path aside = m_file;
    aside += ".1";
    EXPECT_EQ(std::filesystem::file_size(aside), platform::AnalyticsLog::k_rotateBytes);
    ASSERT_EQ(ReadLines().size(), 1u);
    EXPECT_EQ(ReadLines()[0]["name"], "After");
}

TEST_F(AnalyticsLogFixture, UnwritableFolderLogsOnceAndGoesOn) {
    engine::ScopedLogCapture capture;
    std::filesystem::create_directories(m_base);
    // A plain file takes the folder's name, so both creating the folder and opening the log file
    // fail.
    std::ofstream(m_base / "analytics") << "a file where the folder should be";
    platform::AnalyticsLog log(m_file);
    log.Write("event", "Lost", "{}");
    // Flushing between the two writes forces two failed batches, so the single warning expected
    // below proves that the second stays silent. That Flush returns at all shows dropped lines
    // count as handled.
    log.Flush();
    log.Write("event", "Lost again", "{}");
    log.Flush();
    EXPECT_EQ(capture.Count(engine::LogLevel::WARNING), 1);
    EXPECT_TRUE(capture.Contains("analytics events are dropped", engine::LogLevel::WARNING));
}

} // namespace
