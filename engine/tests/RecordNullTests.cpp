// A null member in a saved or packaged record: read as absent, never a reason to refuse the record.

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace engine {
namespace {

// The defaults are distinctive values, not zero or empty, so a member that kept its default can be
// told from one that was cleared.
struct SoundEntry {
    std::string m_name = "unnamed";
    std::vector<std::string> m_paths = {"Audio/Default"};
    std::optional<int> m_volume = 3;
    static void DescribeFields(FieldList<SoundEntry>& out_fields) {
        out_fields.Add("Name", &SoundEntry::m_name).Add("ResourcePaths", &SoundEntry::m_paths).Add("Volume", &SoundEntry::m_volume);
    }
};

struct SoundBank {
    std::vector<SoundEntry> m_entries;
    int m_count = 5;
    static void DescribeFields(FieldList<SoundBank>& out_fields) {
        out_fields.Add("Entries", &SoundBank::m_entries).Add("Count", &SoundBank::m_count);
    }
};

TEST(RecordNullTests, NullMembersKeepTheirDefaultsAndAreLogged) {
    struct Case {
        const char* m_json;
        bool m_read;
        const char* m_logged;  // the path named at WARNING, if any
        int m_count;
    };
    // Paths in the log count elements from zero: the null in the second entry is reported as
    // 'Entries[1].ResourcePaths'. Where a case leaves out Count or gives it as null, 5 is
    // expected, the default of SoundBank.
    const Case k_cases[] = {
        {R"({"Count": null})", true, "'Count' is null", 5},
        {R"({"Entries": [{"Name": "a"}, {"Name": "b", "ResourcePaths": null}]})", true, "'Entries[1].ResourcePaths' is null", 5},
        {R"({"Entries": null, "Count": 2})", true, "'Entries' is null", 2},
        {R"({"Entries": [{"Volume": null}]})", true, nullptr, 5},  // an optional member takes null as empty
        {R"({"Count": "five"})", false, nullptr, 5},             // a wrong kind still refuses the record
    };
    for (const Case& c : k_cases) {
        // The capture is made anew for each case, so the zero-warning check is not upset by
        // warnings from earlier cases.
        ScopedLogCapture log;
        SoundBank bank;
        ReadContext context("Audio/Banks/AudioBank_Test");
        EXPECT_EQ(ReadRecord(Json::parse(c.m_json), bank, context), c.m_read) << c.m_json;
        if (c.m_logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.m_logged, LogLevel::WARNING)) << c.m_json;
            EXPECT_TRUE(log.Contains("AudioBank_Test", LogLevel::WARNING)) << c.m_json;
        } else {
            EXPECT_EQ(log.Count(LogLevel::WARNING), 0) << c.m_json;
        }
        // A refused record is not examined further; its members carry no promise here.
        if (!c.m_read) continue;
        EXPECT_FALSE(context.HasFailed()) << c.m_json;
        EXPECT_EQ(bank.m_count, c.m_count) << c.m_json;
        for (const SoundEntry& entry : bank.m_entries) {
            // No case supplies a usable path list, so each entry must still hold the default one.
            EXPECT_EQ(entry.m_paths, std::vector<std::string>{"Audio/Default"}) << c.m_json;
        }
    }
    SoundBank bank;
    ReadContext context;
    ASSERT_TRUE(ReadRecord(Json::parse(R"({"Entries": [{"Volume": null}]})"), bank, context));
    // Volume starts as 3, so an empty value here shows that null was stored and not skipped,
    // unlike for the members that are not optional.
    EXPECT_EQ(bank.m_entries.at(0).m_volume, std::nullopt);
}

} // namespace
} // namespace engine
