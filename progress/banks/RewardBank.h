#pragma once
// Scores the player's work. A reward is a ladder of levels; each level asks for a target score,
// possibly several times (laps), pays an amount per lap and can tick a named validation.
// Compound validations summarise lists of validations. The packaged "Metadata/Rewards" is
// merged under the player's saved "Rewards.json" on first use (saved rewards keep their
// definition and progress). A singleton created on first use that lives for the whole run.
// Main thread only.

#include "progress/detail/NamedList.h"

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RewardBank {
public:
    enum class ResetType { TO_LAP = 0, TO_LEVEL = 1, TO_START = 2 };

    static constexpr const char* k_initialRewardFilePath = "Metadata/Rewards";
    static constexpr const char* k_persistentRewardFilePath = "Rewards";

    class RewardInfo {
    public:
        // What one call to AddScore paid out.
        struct ScoreResult {
            float Rewards = 0.0f;
            int32_t LapsCleared = 0;
            int32_t LevelsCleared = 0;
            std::vector<std::string> Validations;  // reached, in order; empty when none
        };

        std::string Name;
        std::string Category;
        std::optional<std::vector<float>> LevelTarget;  // score for one lap of each level
        std::optional<std::vector<int32_t>> LevelLaps;  // absent (or empty): one lap per level
        float RewardBase = 1.0f;
        std::optional<std::vector<float>> LevelReward;
        std::optional<std::vector<std::optional<std::string>>> LevelValidation;
        bool RepeatFinalLevel = false;
        int32_t Level = 0;
        int32_t Lap = 0;
        float Score = 0.0f;

        RewardInfo() = default;
        RewardInfo(std::string in_name, std::string in_category, std::vector<float> in_targets, float in_rewardBase,
                   std::optional<std::vector<int32_t>> in_laps, std::optional<std::vector<float>> in_rewards,
                   std::optional<std::vector<std::optional<std::string>>> in_validations, bool in_repeatFinalLevel);
        // A copy of the source's definition and current progress under a new name.
        RewardInfo(std::string in_name, const RewardInfo& in_source);

        int LevelCount() const { return LevelTarget ? static_cast<int>(LevelTarget->size()) : 0; }
        // Adds score, clearing as many laps and levels as it pays for.
        ScoreResult AddScore(float in_score);
        // Recomputes CumulativeScore and CompletionScore from the ladder and the progress.
        void CalculateTotalScore();
        void Reset(ResetType in_type);
        // Cumulative over completion score, clamped to [0, 1]; 0 without a ladder.
        float GetOverallProgress() const;
        // A score as a share of the completion score (not clamped); 0 without a ladder.
        float GetScoreAsOverallProgress(float in_score) const;
        float GetCumulativeScore() const { return m_cumulativeScore; }
        float GetCompletionScore() const { return m_completionScore; }
        // Every target is above zero (a zero target could repeat without end) and the progress
        // does not point before the ladder.
        bool IsWellFormed() const;

        static void DescribeFields(engine::FieldList<RewardInfo>& out_fields);

    private:
        void ClearRepeatedLevel(ScoreResult& io_result);

        float m_cumulativeScore = 0.0f;  // not saved
        float m_completionScore = 0.0f;  // not saved
    };
    using ScoreResult = RewardInfo::ScoreResult;

    struct ValidationInfo {
        std::string Name;
        std::string Category;
        bool Validated = false;
        static void DescribeFields(engine::FieldList<ValidationInfo>& out_fields);
    };

    struct CompoundValidationInfo {
        std::string Name;
        std::vector<std::string> Validations;
        bool Validated = false;
        float Progress = 0.0f;
        static void DescribeFields(engine::FieldList<CompoundValidationInfo>& out_fields);
    };

    // The file record of both the packaged bank and the save.
    struct RewardBankData {
        std::vector<RewardInfo> Rewards;
        std::optional<std::map<std::string, std::vector<std::string>>> RewardClones;  // packaged only
        std::vector<ValidationInfo> Validations;
        std::vector<CompoundValidationInfo> CompoundValidations;
        static void DescribeFields(engine::FieldList<RewardBankData>& out_fields);
    };

    static RewardBank& GetInstance();
    static void ResetInstance();

    bool LoadPersistentRewards();
    bool LoadInitialRewards();
    // Writes everything, enciphered, as "Rewards.json"; false when the write failed (logged).
    bool SavePersistentRewards();

    // All zero for an unknown name.
    ScoreResult AddScore(std::string_view in_name, float in_score, bool in_save);
    bool DoesRewardExist(std::string_view in_name) const { return m_rewards.Contains(in_name); }
    bool IsComplete(std::string_view in_name) const;
    float GetRewardOverallProgress(std::string_view in_name) const;
    float GetScoreAsOverallProgress(std::string_view in_name, float in_score) const;
    float GetRewardCumulativeScore(std::string_view in_name) const;
    bool ResetScore(std::string_view in_name, ResetType in_type, bool in_save);
    void ResetScoreForCategory(std::string_view in_category, ResetType in_type, bool in_save);
    bool Validate(std::string_view in_validation, bool in_save);
    bool ClearValidation(std::string_view in_validation, bool in_save);
    void ClearValidationForCategory(std::string_view in_category, bool in_save);
    bool IsValidated(std::string_view in_validation) const;
    bool IsCompoundValidated(std::string_view in_validation) const;
    float GetCompoundValidationProgress(std::string_view in_validation) const;
    void UpdateCompoundValidations();
    // "name.percent" for every compound validation, joined by "-".
    std::string GetAllCompoundValidationProgressMetricsFormatted() const;
    // Valid until the reward is replaced; null when absent.
    const RewardInfo* GetReward(std::string_view in_name) const { return m_rewards.Find(in_name); }

private:
    // Adds a reward read from a file, refusing one that is not well formed (logged).
    void PutReward(RewardInfo in_reward, std::string_view in_source);

    detail::NamedList<RewardInfo> m_rewards;
    detail::NamedList<ValidationInfo> m_validations;
    detail::NamedList<CompoundValidationInfo> m_compoundValidations;
};

} // namespace game

ENGINE_ENUM_NAMES(game::RewardBank::ResetType, TO_LAP, TO_LEVEL, TO_START);
