// Saving and loading a large record, plain and enciphered, and localised text lookups.

#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/RuntimeFileUtils.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Location = game::RuntimeFileUtils::Location;

// The save and load benchmarks work on a nested record that mixes strings, integers, floats,
// vectors and maps, so the serialiser meets several kinds of field. Entry and LargeRecord list
// their fields through DescribeFields, MakeRecord fills them, and the argument 0 or 1 chooses
// plain or enciphered files. The lookup benchmark is separate: it builds its own text table and
// asks the localisation service for a thousand keys. In all three the data is prepared before the
// timed loop, so only the save, load or lookup is measured.
struct Entry {
    std::string m_id;
    int m_state = 0;
    int64_t m_stamp = 0;
    std::vector<float> m_values;
    std::map<std::string, int> m_counters;
    static void DescribeFields(engine::FieldList<Entry>& out_fields) {
        out_fields.Add("m_id", &Entry::m_id)
            .Add("m_state", &Entry::m_state)
            .Add("m_stamp", &Entry::m_stamp)
            .Add("m_values", &Entry::m_values)
            .Add("m_counters", &Entry::m_counters);
    }
};

struct LargeRecord {
    std::vector<Entry> m_entries;
    // The entries are described by their own DescribeFields, so the record only has to name the
    // vector.
    static void DescribeFields(engine::FieldList<LargeRecord>& out_fields) { out_fields.Add("m_entries", &LargeRecord::m_entries); }
};

// About 200 KB of compact JSON.
LargeRecord MakeRecord() {
    LargeRecord record;
    for (int i = 0; i < 1450; ++i) {
        Entry entry;
        // Padding to four digits keeps each id the same length, from customer_0000_activity to
        // customer_1449_activity.
        entry.m_id = fmt::format("customer_{:04}_activity", i);
        entry.m_state = i % 5;
        // The LL suffix is paired with the 64-bit field; the value is far too large for 32 bits.
        entry.m_stamp = 1767225600000LL + i;
        entry.m_values = {0.25f, 1.5f, static_cast<float>(i)};
        // The values depend only on the index, so each run serialises the same data. Entry 10, for
        // example, gets cut 3, wash 1 and colour 10.
        entry.m_counters = {{"cut", i % 7}, {"wash", i % 3}, {"colour", i % 11}};
        record.m_entries.push_back(std::move(entry));
    }
    return record;
}

void BM_SaveRecord(benchmark::State& state) {
    engine::testing::TestWorld test;
    const LargeRecord record = MakeRecord();
    // The argument is 0 for the plain run and 1 for the enciphered one.
    const bool encrypt = state.range(0) != 0;
    for (auto _ : state) {
        // Turning the record into JSON is part of the timed work, since the record itself is
        // passed in on each iteration.
        benchmark::DoNotOptimize(game::RuntimeFileUtils::SaveDataToJsonFile("Large", Location::PERSISTENT, record, false,
                                                                            false, {}, encrypt));
    }
    // This is the size of the plain JSON in both runs, not of the enciphered file. It is worked
    // out after the loop, so it adds nothing to the time.
    state.counters["json_bytes"] = static_cast<double>(game::JsonUtils::SerialiseDataToJson(record).size());
}
BENCHMARK(BM_SaveRecord)->Arg(0)->Arg(1)->ArgNames({"enciphered"})->Unit(benchmark::kMillisecond);

void BM_LoadRecord(benchmark::State& state) {
    engine::testing::TestWorld test;
    const bool encrypt = state.range(0) != 0;
    // The file is written once before timing starts. The load call below takes no encryption flag,
    // so both runs go through the same call and differ only in the file they find.
    game::RuntimeFileUtils::SaveDataToJsonFile("Large", Location::PERSISTENT, MakeRecord(), false, false, {}, encrypt);
    for (auto _ : state) {
        std::optional<LargeRecord> loaded = game::JsonUtils::ParseJsonFileFromLocation<LargeRecord>("Large", Location::PERSISTENT);
        if (!loaded) state.SkipWithError("the record did not load");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadRecord)->Arg(0)->Arg(1)->ArgNames({"enciphered"})->Unit(benchmark::kMillisecond);

// 1,000 lookups of keys written in lower case (upper-cased on every lookup), a tenth missing.
void BM_LocalisedLookup(benchmark::State& state) {
    engine::testing::TestWorld test;
    std::string table;
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) {
        // The comma goes in front of each entry but the first, so the joined text is valid JSON
        // with no trailing comma.
        table += fmt::format("{}\"TEXT_SAMPLE_KEY_{:04}\":\"Sample text number {}\"", i == 0 ? "" : ",", i, i);
        // Indexes ending in 9 ask for a key such as text_missing_key_0009, which has no match in
        // the table even in upper case. That makes 100 misses in 1,000.
        keys.push_back(fmt::format("text_{}_key_{:04}", i % 10 == 9 ? "missing" : "sample", i));
    }
    test.WriteData("Text/MasterText.English.json", "{\"Version\":1,\"Text\":{" + table + "}}");
    test.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
    game::RegisterFrameworkComponents(test->GetComponentRegistry());
    engine::Log::SetMinimumLevel(engine::LogLevel::ERROR);  // the bench fills no higher-module slots
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    game::LocalisationService* localisation = game::GlobalDirector::Service<game::LocalisationService>();
    // keys[0] is text_sample_key_0000, which is in the table, so getting the missing text back
    // means the table was not loaded and the timings would be meaningless.
    if (localisation == nullptr || localisation->GetLocalisedText(keys[0]) == game::LocalisationService::k_missingText) {
        state.SkipWithError("no master text");
        return;
    }
    bench::AllocationScope allocations;
    for (auto _ : state) {
        std::size_t length = 0;
        // Adding up the lengths uses each result, so the lookups cannot be optimised away.
        for (const std::string& key : keys) length += localisation->GetLocalisedText(key).size();
        benchmark::DoNotOptimize(length);
    }
    // One iteration is 1,000 lookups, so dividing by the iterations gives allocations per thousand
    // lookups.
    state.counters["allocs_per_1000"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LocalisedLookup)->Unit(benchmark::kMicrosecond);

} // namespace
