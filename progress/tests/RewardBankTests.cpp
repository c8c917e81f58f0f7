/*
 * Tests how scores turn into laps, levels, payments and validations, first on single rewards and
 * then on the whole bank. The reward tests need no world: they build a reward, add scores and
 * compare its fields. The bank tests write packaged and saved files first, because the bank loads
 * and merges them when its instance is first requested. From there a score can clear a level, the
 * level can name a validation, and compound validations are worked out from those.
 */
#include "progress/banks/RewardBank.h"

#include "progress/tests/ProgressFixture.h"

#include "engine/core/Log.h"

#include <optional>
#include <vector>

namespace game::testing {
namespace {

using RewardInfo = RewardBank::RewardInfo;

TEST(RewardInfoTests, ScoringTable) {
    struct Case {
        const char* m_label;
        std::vector<float> m_targets;
        std::optional<std::vector<int32_t>> m_laps;
        std::vector<float> m_rewards;
        float m_base;
        bool m_repeat;
        std::vector<float> m_adds;  // the last call's result is checked
        float m_paid;
        int m_lapsCleared;
        int m_levelsCleared;
        int m_level;
        int m_lap;
        float m_score;
        float m_cumulative;
        float m_progress;
    };
    // Row one: 35 clears targets 10 and 20, pays 1 + 2 and drops the last 5, so the total stays
    // 30. Row two: 25 clears two of three laps, each paying 2 × 1.5, so 6, and keeps 5 of a
    // possible 30. Where the laps list is too short, 30 points clear two laps of level 0 and one
    // of level 1, which is still open although progress reads 1.
    const Case k_cases[] = {
        {"two levels in one call, leftover dropped", {10, 20}, std::nullopt, {1, 2}, 1, false, {35}, 3, 2, 2, 2, 0, 0, 30, 1},
        {"laps within a level", {10}, std::vector<int32_t>{3}, {2}, 1.5f, false, {25}, 6, 2, 0, 0, 2, 5, 25, 25.0f / 30.0f},
        {"final level repeats and keeps paying", {10}, std::nullopt, {1}, 1, true, {35}, 3, 3, 0, 0, 0, 5, 35, 1},
        {"levels beyond the laps list need its last count", {10, 10}, std::vector<int32_t>{2}, {1}, 1, false, {30}, 3, 3, 1, 1, 1, 0, 30, 1},
        {"an empty laps list is one lap per level", {10, 10}, std::vector<int32_t>{}, {1}, 1, false, {15}, 1, 1, 1, 1, 0, 5, 15, 0.75f},
        {"levels beyond the rewards list pay its last amount", {1, 1, 1}, std::nullopt, {5, 2}, 1, false, {3}, 9, 3, 3, 3, 0, 0, 3, 1},
        {"complete reward answers zero", {10}, std::nullopt, {1}, 1, false, {10, 5}, 0, 0, 0, 1, 0, 0, 10, 1},
        {"below the first target", {10}, std::nullopt, {1}, 1, false, {4}, 0, 0, 0, 0, 0, 4, 4, 0.4f},
    };
    for (const Case& c : k_cases) {
        RewardInfo reward("r", "Salon", c.m_targets, c.m_base, c.m_laps, c.m_rewards, std::nullopt, c.m_repeat);
        RewardInfo::ScoreResult result;
        // Only the last call's result is kept, while the reward's own fields reflect all the calls
        // together.
        for (float add : c.m_adds) result = reward.AddScore(add);
        EXPECT_FLOAT_EQ(result.Rewards, c.m_paid) << c.m_label;
        EXPECT_EQ(result.LapsCleared, c.m_lapsCleared) << c.m_label;
        EXPECT_EQ(result.LevelsCleared, c.m_levelsCleared) << c.m_label;
        EXPECT_EQ(reward.Level, c.m_level) << c.m_label;
        EXPECT_EQ(reward.Lap, c.m_lap) << c.m_label;
        EXPECT_FLOAT_EQ(reward.Score, c.m_score) << c.m_label;
        EXPECT_FLOAT_EQ(reward.GetCumulativeScore(), c.m_cumulative) << c.m_label;
        EXPECT_FLOAT_EQ(reward.GetOverallProgress(), c.m_progress) << c.m_label;
    }
}

TEST(RewardInfoTests, CompletionNeedsEveryLapWhileProgressCountsListedLaps) {
    // Laps [2] on two levels: scoring asks two laps of each (40), the total counts 10×2 + 10×1.
    RewardInfo reward("r", "Nails", {10, 10}, 1, std::vector<int32_t>{2}, std::nullopt, std::nullopt, false);
    EXPECT_FLOAT_EQ(reward.GetCompletionScore(), 30);
    // Clears three of the four laps. The counted total of 30 is reached, so progress reads 1 while
    // the last level still lacks a lap; completion must therefore be judged by Level and not by
    // progress.
    reward.AddScore(30);
    EXPECT_FLOAT_EQ(reward.GetOverallProgress(), 1);
    EXPECT_LT(reward.Level, reward.LevelCount());
    reward.AddScore(10);
    EXPECT_EQ(reward.Level, reward.LevelCount());
    // Converts a given score, 15 of 30, whatever the reward has already earned.
    EXPECT_FLOAT_EQ(reward.GetScoreAsOverallProgress(15), 0.5f);
}

TEST(RewardInfoTests, RepeatingLevelCountsHugeScoresInOneStep) {
    struct Case { float m_score; std::optional<std::vector<int32_t>> m_laps; int32_t m_cleared; int32_t m_lap; float m_left; };
    // 25 over a target of 10 clears two laps and leaves 5. 1e9 clears 100,000,000, and with three
    // laps to a level that count leaves lap 1. Taking off one target at a time would not end
    // there: floats near 1e9 are 64 apart, so 1e9 - 10 rounds back to 1e9.
    const Case k_cases[] = {
        {25.0f, std::nullopt, 2, 0, 5.0f},
        {25.0f, std::vector<int32_t>{3}, 2, 2, 5.0f},
        {1e9f, std::nullopt, 100'000'000, 0, 0.0f},
        {1e9f, std::vector<int32_t>{3}, 100'000'000, 1, 0.0f},
    };
    for (const Case& c : k_cases) {
        RewardInfo reward("r", "Salon", {10}, 1, c.m_laps, std::vector<float>{2},
                          std::vector<std::optional<std::string>>{"Again"}, true);
        const RewardBank::ScoreResult result = reward.AddScore(c.m_score);
        EXPECT_EQ(result.LapsCleared, c.m_cleared) << c.m_score;
        EXPECT_FLOAT_EQ(result.Rewards, 2.0f * static_cast<float>(c.m_cleared));
        // The repeated final level never counts as cleared, so Level stays 0 too, however many
        // laps were paid.
        EXPECT_EQ(result.LevelsCleared, 0);
        // Named once per call and not once per lap, and also when only two of the three laps are
        // done.
        EXPECT_EQ(result.Validations, std::vector<std::string>{"Again"});
        EXPECT_EQ(reward.Level, 0);
        EXPECT_EQ(reward.Lap, c.m_lap);
        EXPECT_NEAR(reward.Score, c.m_left, 1e-3f);
    }
}

TEST(RewardInfoTests, ResetsAndRecomputedTotals) {
    RewardInfo reward("r", "Salon", {10, 10}, 1, std::vector<int32_t>{2, 2}, std::nullopt, std::nullopt, false);
    reward.AddScore(25);  // level 1, lap 0, score 5
    reward.AddScore(12);  // level 1, lap 1, score 7
    ASSERT_EQ(reward.Level, 1);
    ASSERT_EQ(reward.Lap, 1);
    // The total before this is 20 for level 0, 10 for the cleared lap and 7 in the open lap, so
    // 37. Each wider reset takes away one more part: 30, then 20, then 0.
    reward.Reset(RewardBank::ResetType::TO_LAP);
    EXPECT_FLOAT_EQ(reward.GetCumulativeScore(), 30);
    reward.Reset(RewardBank::ResetType::TO_LEVEL);
    EXPECT_FLOAT_EQ(reward.GetCumulativeScore(), 20);
    reward.Reset(RewardBank::ResetType::TO_START);
    EXPECT_FLOAT_EQ(reward.GetCumulativeScore(), 0);
    EXPECT_EQ(reward.Level, 0);
}

// Holds two good rewards and three to refuse: a zero target, which a repeating level could never
// use up a score against, a negative target and a negative level. The clone lists cover a new
// name, a name already taken and a source that does not exist. Validations span two categories, so
// clearing one can be seen to spare the other.
constexpr const char* k_packaged = R"({
  "Rewards": [
    {"Name": "ValidateActivity_Salon", "Category": "Salon", "LevelTarget": [10], "LevelReward": [1]},
    {"Name": "Cut", "Category": "Salon", "LevelTarget": [5, 5], "LevelReward": [1],
     "LevelValidation": [null, "CutDone"]},
    {"Name": "Broken", "Category": "Salon", "LevelTarget": [0], "RepeatFinalLevel": true},
    {"Name": "Negative", "Category": "Salon", "LevelTarget": [5, -1]},
    {"Name": "BeforeTheLadder", "Category": "Salon", "LevelTarget": [5], "Level": -1}
  ],
  "RewardClones": {"Cut": ["Cut_Copy", "ValidateActivity_Salon"], "Missing": ["Ghost"]},
  "Validations": [{"Name": "CutDone", "Category": "Salon"}, {"Name": "EventDone", "Category": "Event"}],
  "CompoundValidations": [
    {"Name": "All", "Validations": ["CutDone", "EventDone"]},
    {"Name": "Empty", "Validations": []},
    {"Name": "Impossible", "Validations": ["NoSuchValidation"]}
  ]
})";

class RewardBankTest : public ProgressTest {};

TEST_F(RewardBankTest, PackagedBankWithClonesAndRefusedTargets) {
    WritePackaged("Metadata/Rewards", k_packaged);
    engine::ScopedLogCapture log;
    RewardBank& bank = RewardBank::GetInstance();
    EXPECT_TRUE(bank.DoesRewardExist("Cut_Copy"));
    EXPECT_FALSE(bank.DoesRewardExist("Ghost"));
    // A clone name that exists keeps its own definition.
    EXPECT_FLOAT_EQ(bank.GetReward("ValidateActivity_Salon")->GetCompletionScore(), 10);
    EXPECT_FALSE(bank.DoesRewardExist("Broken"));
    EXPECT_FALSE(bank.DoesRewardExist("Negative"));
    // A refused target is reported by the reward's name, so the faulty entry can be found in the
    // data.
    EXPECT_TRUE(log.Contains("'Broken'", engine::LogLevel::WARNING));
    EXPECT_TRUE(log.Contains("'Negative'", engine::LogLevel::WARNING));
    EXPECT_FALSE(bank.DoesRewardExist("BeforeTheLadder"));
    // Merged without a saved file: saved at once, without clone lists.
    const engine::Json saved = ReadSave("Rewards");
    // The three are ValidateActivity_Salon, Cut and Cut_Copy. The clone is saved as a reward of
    // its own, so the save needs no clone lists.
    EXPECT_EQ(saved["Rewards"].size(), 3u);
    EXPECT_TRUE(saved["RewardClones"].is_null());
}

TEST_F(RewardBankTest, ValidationsThroughScoringAndCompounds) {
    WritePackaged("Metadata/Rewards", k_packaged);
    RewardBank& bank = RewardBank::GetInstance();
    // With nothing to wait for, an empty compound counts as done, whereas one that names an
    // unknown validation can never be.
    EXPECT_TRUE(bank.IsCompoundValidated("Empty"));
    EXPECT_FLOAT_EQ(bank.GetCompoundValidationProgress("Empty"), 1);
    EXPECT_FALSE(bank.IsCompoundValidated("Impossible"));
    EXPECT_FLOAT_EQ(bank.GetCompoundValidationProgress("All"), 0);

    // 10 points clear both of Cut's levels of 5. The first has null for its validation and adds
    // nothing, so only CutDone is listed.
    RewardBank::ScoreResult result = bank.AddScore("Cut", 10, false);
    EXPECT_EQ(result.Validations, std::vector<std::string>{"CutDone"});
    EXPECT_TRUE(bank.IsValidated("CutDone"));
    EXPECT_FLOAT_EQ(bank.GetCompoundValidationProgress("All"), 0.5f);
    // Each entry is a name and its progress as a whole percentage, joined by dashes: one of two
    // validations makes All.50.
    EXPECT_EQ(bank.GetAllCompoundValidationProgressMetricsFormatted(), "All.50-Empty.100-Impossible.0");
    EXPECT_TRUE(bank.Validate("EventDone", false));
    EXPECT_TRUE(bank.IsCompoundValidated("All"));
    EXPECT_FALSE(bank.Validate("NoSuchValidation", false));

    bank.ClearValidationForCategory("Salon", false);
    EXPECT_FALSE(bank.IsValidated("CutDone"));
    EXPECT_TRUE(bank.IsValidated("EventDone"));
    // All was complete a moment ago. It falls back because compounds are worked out from the
    // current validations and not remembered.
    EXPECT_FALSE(bank.IsCompoundValidated("All"));

    bank.ResetScoreForCategory("Salon", RewardBank::ResetType::TO_START, false);
    EXPECT_FLOAT_EQ(bank.GetRewardOverallProgress("Cut"), 0);
    EXPECT_FALSE(bank.IsComplete("Cut"));
}

// No data files are written, so the bank has no rewards at all. Unknown names must give zeros or
// false, even with a save requested.
TEST_F(RewardBankTest, UnknownNamesAnswerZero) {
    RewardBank& bank = RewardBank::GetInstance();
    const RewardBank::ScoreResult result = bank.AddScore("nope", 10, true);
    EXPECT_EQ(result.Rewards, 0);
    EXPECT_EQ(result.LapsCleared, 0);
    EXPECT_FALSE(bank.IsComplete("nope"));
    EXPECT_FALSE(bank.ResetScore("nope", RewardBank::ResetType::TO_START, false));
    EXPECT_FALSE(bank.ClearValidation("nope", false));
    EXPECT_EQ(bank.GetRewardCumulativeScore("nope"), 0);
    EXPECT_EQ(bank.GetScoreAsOverallProgress("nope", 3), 0);
}

TEST_F(RewardBankTest, SavedProgressWinsAndReloads) {
    // Both files are in place before the bank is first requested. The save gives Cut one level of
    // 4 where the package gives two of 5, so the completion score tells which definition won.
    WriteSave("Rewards", R"({"Rewards": [{"Name": "Cut", "Category": "Salon", "LevelTarget": [4], "Score": 3}],
                            "Validations": [{"Name": "CutDone", "Category": "Salon", "Validated": true}]})");
    WritePackaged("Metadata/Rewards", k_packaged);
    RewardBank& bank = RewardBank::GetInstance();
    EXPECT_FLOAT_EQ(bank.GetReward("Cut")->GetCompletionScore(), 4);  // saved definition kept whole
    EXPECT_FLOAT_EQ(bank.GetRewardCumulativeScore("Cut"), 3);
    EXPECT_TRUE(bank.IsValidated("CutDone"));
    EXPECT_TRUE(bank.DoesRewardExist("ValidateActivity_Salon"));  // packaged rewards the player lacks
    // The clone of a saved source copies its current progress.
    EXPECT_FLOAT_EQ(bank.GetRewardCumulativeScore("Cut_Copy"), 3);

    // Passes true to save the score, because the reset below discards the bank in memory and the
    // new instance has only the files to load from.
    bank.AddScore("ValidateActivity_Salon", 4, true);
    RewardBank::ResetInstance();
    RewardBank& reloaded = RewardBank::GetInstance();
    EXPECT_FLOAT_EQ(reloaded.GetRewardCumulativeScore("ValidateActivity_Salon"), 4);
    // CutDone is still validated after the reload and EventDone is not, so one of two gives a
    // half.
    EXPECT_FLOAT_EQ(reloaded.GetCompoundValidationProgress("All"), 0.5f);
}

} // namespace
} // namespace game::testing
