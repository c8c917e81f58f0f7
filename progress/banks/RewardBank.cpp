/*
 * Tracks scores that climb a ladder of levels, each level cleared in one or more laps, and the
 * validations that those laps unlock. A score enters through RewardBank::AddScore, which lets the
 * reward consume it, marks the validations it reports and saves once at the end. Compound
 * validations are derived from the single ones and are recomputed after each change to them. The
 * cumulative and completion totals of a reward are likewise derived, so code that sets Level, Lap
 * or Score directly must call CalculateTotalScore afterwards.
 */
#include "progress/banks/RewardBank.h"

#include "engine/serial/Fields.h"
#include "progress/detail/SaveFile.h"

#include "engine/core/Log.h"
#include "framework/core/RunInstance.h"
#include "framework/data/JsonUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fmt/format.h>

namespace game {

// ---------------------------------------------------------------------------------------------
// Records

void RewardBank::RewardInfo::DescribeFields(engine::FieldList<RewardInfo>& out_fields) {
    out_fields.Add("Name", &RewardInfo::Name)
        .Add("Category", &RewardInfo::Category)
        .Add("LevelTarget", &RewardInfo::LevelTarget)
        .Add("LevelLaps", &RewardInfo::LevelLaps)
        .Add("RewardBase", &RewardInfo::RewardBase)
        .Add("LevelReward", &RewardInfo::LevelReward)
        .Add("LevelValidation", &RewardInfo::LevelValidation)
        .Add("RepeatFinalLevel", &RewardInfo::RepeatFinalLevel)
        .Add("Level", &RewardInfo::Level)
        .Add("Lap", &RewardInfo::Lap)
        .Add("Score", &RewardInfo::Score);
}

void RewardBank::ValidationInfo::DescribeFields(engine::FieldList<ValidationInfo>& out_fields) {
    out_fields.Add("Name", &ValidationInfo::Name)
        .Add("Category", &ValidationInfo::Category)
        .Add("Validated", &ValidationInfo::Validated);
}

void RewardBank::CompoundValidationInfo::DescribeFields(engine::FieldList<CompoundValidationInfo>& out_fields) {
    out_fields.Add("Name", &CompoundValidationInfo::Name)
        .Add("Validations", &CompoundValidationInfo::Validations)
        .Add("Validated", &CompoundValidationInfo::Validated)
        .Add("Progress", &CompoundValidationInfo::Progress);
}

void RewardBank::RewardBankData::DescribeFields(engine::FieldList<RewardBankData>& out_fields) {
    out_fields.Add("Rewards", &RewardBankData::Rewards)
        .Add("RewardClones", &RewardBankData::RewardClones)
        .Add("Validations", &RewardBankData::Validations)
        .Add("CompoundValidations", &RewardBankData::CompoundValidations);
}

// ---------------------------------------------------------------------------------------------
// RewardInfo

RewardBank::RewardInfo::RewardInfo(std::string in_name, std::string in_category, std::vector<float> in_targets,
                                   float in_rewardBase, std::optional<std::vector<int32_t>> in_laps,
                                   std::optional<std::vector<float>> in_rewards,
                                   std::optional<std::vector<std::optional<std::string>>> in_validations,
                                   bool in_repeatFinalLevel)
    : Name(std::move(in_name)), Category(std::move(in_category)), LevelTarget(std::move(in_targets)),
      LevelLaps(std::move(in_laps)), RewardBase(in_rewardBase), LevelReward(std::move(in_rewards)),
      LevelValidation(std::move(in_validations)), RepeatFinalLevel(in_repeatFinalLevel) {
    CalculateTotalScore();
}

RewardBank::RewardInfo::RewardInfo(std::string in_name, const RewardInfo& in_source) : RewardInfo(in_source) {
    // The totals are rebuilt from the copied level, lap and score, so a clone begins with the
    // progress its source has at that moment.
    Name = std::move(in_name);
    CalculateTotalScore();
}

// Spends the score on laps and levels until what is left no longer reaches the current target.
// With targets 10 and 20, one lap each and no repeat, 35 clears level 0 (25 left) and level 1 (5
// left). The ladder is then finished, the last 5 are dropped and the cumulative score ends at 30.
RewardBank::ScoreResult RewardBank::RewardInfo::AddScore(float in_score) {
    ScoreResult result;
    const int levels = LevelCount();
    // A finished ladder takes no more score. The check also keeps Level within the targets for the
    // indexing below.
    if (Level >= levels) return result;
    Score += in_score;
    m_cumulativeScore += in_score;
    // An empty laps list counts as absent: one lap per level.
    const bool hasLaps = LevelLaps && !LevelLaps->empty();
    while (Level < levels && Score >= (*LevelTarget)[Level]) {
        // A repeating last level is handled apart and Level stays on it, so such a reward does not
        // become complete by scoring.
        if (Level == levels - 1 && RepeatFinalLevel) {
            ClearRepeatedLevel(result);
            break;
        }
        Score -= (*LevelTarget)[Level];
        ++Lap;
        ++result.LapsCleared;
        // Paid for each lap, not for each level. With RewardBase 100 and amounts 1 and 2, a lap on
        // level 0 pays 100 and a lap on any later level 200.
        if (LevelReward && !LevelReward->empty()) {
            // Levels beyond the list pay its last amount.
            result.Rewards += (*LevelReward)[std::min<std::size_t>(Level, LevelReward->size() - 1)] * RewardBase;
        }
        // Levels past the end of the list and entries without a value report nothing. A level of
        // several laps reports its name once per lap, which Validate tolerates.
        if (LevelValidation && Level < static_cast<int>(LevelValidation->size()) && (*LevelValidation)[Level]) {
            result.Validations.push_back(*(*LevelValidation)[Level]);
        }
        // Stays on the same level, keeping Lap, until its laps are done. With 3 laps and a target
        // of 10, a score of 30 turns back here twice and moves on after the third lap.
        if (hasLaps && Lap < (*LevelLaps)[std::min<std::size_t>(Level, LevelLaps->size() - 1)]) continue;
        if (Level < levels - 1 || !RepeatFinalLevel) {
            ++Level;
            ++result.LevelsCleared;
            if (Level == levels) {
                // Score over the top of the ladder is not counted.
                m_cumulativeScore -= Score;
                Score = 0.0f;
            }
        }
        Lap = 0;
    }
    return result;
}

// The repeating last level, cleared as many whole laps as the score pays for in one step: lap by
// lap, a score far above the target takes as many turns, and once subtracting the target no
// longer changes the float, never ends. Its validation is reported once.
void RewardBank::RewardInfo::ClearRepeatedLevel(ScoreResult& io_result) {
    // The arithmetic is done in double so that large float scores lose less in the division and in
    // the subtraction below.
    const double target = (*LevelTarget)[Level];
    // Written as a negated test so that a target that is not a number is turned away too.
    if (!(target > 0.0)) return;
    // The number of laps that can still be added before the int32_t counter in the result would
    // overflow.
    const double room = static_cast<double>(std::numeric_limits<int32_t>::max() - io_result.LapsCleared);
    // A score of 47 against a target of 10 gives 4 laps and leaves 7. When room is the smaller
    // number, the score beyond it is discarded by the clamp and the check that follow.
    const double laps = std::min(std::floor(static_cast<double>(Score) / target), room);
    Score = static_cast<float>(std::clamp(static_cast<double>(Score) - laps * target, 0.0, target));
    if (Score >= (*LevelTarget)[Level]) Score = 0.0f;  // rounding must not leave a whole lap behind
    io_result.LapsCleared += static_cast<int32_t>(laps);
    if (LevelReward && !LevelReward->empty()) {
        const float reward = (*LevelReward)[std::min<std::size_t>(Level, LevelReward->size() - 1)] * RewardBase;
        io_result.Rewards += static_cast<float>(laps * reward);
    }
    if (LevelValidation && Level < static_cast<int>(LevelValidation->size()) && (*LevelValidation)[Level]) {
        io_result.Validations.push_back(*(*LevelValidation)[Level]);
    }
    // Held in 64 bits so that adding the cleared laps to Lap cannot overflow before the remainder
    // is taken.
    const int64_t perLevel = LevelLaps && !LevelLaps->empty()
                                 ? (*LevelLaps)[std::min<std::size_t>(Level, LevelLaps->size() - 1)]
                                 : 1;
    // Carries the position within the level over whole rounds: at Lap 1 of 3, clearing 4 laps
    // gives 5 % 3, so Lap becomes 2. With one lap per level or fewer there is no position to keep,
    // and the remainder by zero is avoided.
    Lap = perLevel > 1 ? static_cast<int32_t>((Lap + static_cast<int64_t>(laps)) % perLevel) : 0;
}

// Rebuilds both totals from the stored fields. With targets 10 and 20, laps 2 and 1, and the
// player on level 1 with a score of 5, completion is 20 + 20 = 40 and the cumulative score is 5 +
// 20 = 25.
void RewardBank::RewardInfo::CalculateTotalScore() {
    const int levels = LevelCount();
    auto laps = [&](int in_level) {
        return LevelLaps && in_level < static_cast<int>(LevelLaps->size()) ? (*LevelLaps)[in_level] : 1;
    };
    m_completionScore = 0.0f;
    m_cumulativeScore = Score;
    for (int i = 0; i < levels; ++i) {
        const float level = (*LevelTarget)[i] * static_cast<float>(laps(i));
        m_completionScore += level;
        if (i < Level) m_cumulativeScore += level;
    }
    // Laps already cleared on the current level count as well. A completed reward has Level equal
    // to the number of levels and so has no target to read here.
    if (Level < levels && Level >= 0) m_cumulativeScore += (*LevelTarget)[Level] * static_cast<float>(Lap);
}

// Each type clears more than the one before: the score in every case, the laps from TO_LEVEL on,
// and the level only for TO_START.
void RewardBank::RewardInfo::Reset(ResetType in_type) {
    Score = 0.0f;
    if (in_type == ResetType::TO_LEVEL || in_type == ResetType::TO_START) Lap = 0;
    if (in_type == ResetType::TO_START) Level = 0;
    CalculateTotalScore();
}

float RewardBank::RewardInfo::GetOverallProgress() const {
    if (m_completionScore == 0.0f) return 0.0f;
    // Repeating the last level can push the cumulative score past the completion total, so the
    // fraction is held at 1.
    return std::clamp(m_cumulativeScore / m_completionScore, 0.0f, 1.0f);
}

float RewardBank::RewardInfo::GetScoreAsOverallProgress(float in_score) const {
    // Not clamped, so a score larger than the whole ladder gives more than 1.
    return m_completionScore == 0.0f ? 0.0f : in_score / m_completionScore;
}

// AddScore depends on these rules: a target of zero would let its loop clear laps without using up
// any score, and a negative level would index before the start of the targets.
bool RewardBank::RewardInfo::IsWellFormed() const {
    const bool positive = !LevelTarget || std::all_of(LevelTarget->begin(), LevelTarget->end(), [](float in_target) { return in_target > 0.0f; });
    return positive && Level >= 0 && Lap >= 0;
}

// ---------------------------------------------------------------------------------------------
// The bank

RewardBank& RewardBank::GetInstance() {
    if (RewardBank* existing = FindRunInstance<RewardBank>()) return *existing;
    RewardBank& bank = CreateRunInstance<RewardBank>();
    detail::LoadBank(bank, &RewardBank::LoadPersistentRewards, &RewardBank::LoadInitialRewards, &RewardBank::SavePersistentRewards);
    return bank;
}

void RewardBank::ResetInstance() { ResetRunInstance<RewardBank>(); }

void RewardBank::PutReward(RewardInfo in_reward, std::string_view in_source) {
    if (!in_reward.IsWellFormed()) {
        engine::Log::Warning("RewardBank::PutReward", "reward '{}' in {} has a target of zero or less or a negative level; reward skipped",
                             in_reward.Name, in_source);
        return;
    }
    // A record read from a file has its fields filled in one by one, so its totals have yet to be
    // derived.
    in_reward.CalculateTotalScore();
    m_rewards.Put(std::move(in_reward));
}

bool RewardBank::LoadPersistentRewards() {
    const bool hadSave = detail::LoadSaved<RewardBankData>(k_persistentRewardFilePath, [&](RewardBankData& in_saved) {
        for (RewardInfo& reward : in_saved.Rewards) PutReward(std::move(reward), k_persistentRewardFilePath);
        for (ValidationInfo& validation : in_saved.Validations) m_validations.Put(std::move(validation));
        for (CompoundValidationInfo& compound : in_saved.CompoundValidations) m_compoundValidations.Put(std::move(compound));
    });
    // Overwrites the Progress and Validated values read from the save, which may no longer fit the
    // validations.
    UpdateCompoundValidations();
    return hadSave;
}

bool RewardBank::LoadInitialRewards() {
    if (auto packaged = detail::LoadPackaged<RewardBankData>(k_initialRewardFilePath)) {
        for (RewardInfo& reward : packaged->Rewards) {
            // Only names the bank lacks are taken, so a reward already loaded from the save keeps
            // its saved targets as well as its progress.
            if (!reward.Name.empty() && !m_rewards.Contains(reward.Name)) PutReward(std::move(reward), k_initialRewardFilePath);
        }
        // Handled after the rewards so that a clone can name a source from the same package. An
        // unknown source is skipped, and a clone that already exists keeps its own progress.
        if (packaged->RewardClones) {
            for (const auto& [source, clones] : *packaged->RewardClones) {
                const RewardInfo* original = m_rewards.Find(source);
                if (original == nullptr) continue;
                for (const std::string& clone : clones) {
                    if (!m_rewards.Contains(clone)) m_rewards.Put(RewardInfo(clone, *original));
                }
            }
        }
        for (ValidationInfo& validation : packaged->Validations) {
            if (!validation.Name.empty() && !m_validations.Contains(validation.Name)) m_validations.Put(std::move(validation));
        }
        for (CompoundValidationInfo& compound : packaged->CompoundValidations) {
            if (!compound.Name.empty() && !m_compoundValidations.Contains(compound.Name)) {
                m_compoundValidations.Put(std::move(compound));
            }
        }
    }
    // Needed even if no compound was added, since new validations can change the share of the
    // known ones.
    UpdateCompoundValidations();
    return true;
}

bool RewardBank::SavePersistentRewards() {
    // RewardClones stays unset: by now the clones are ordinary entries in m_rewards and are saved
    // as such.
    RewardBankData data;
    data.Rewards = m_rewards.Values();
    data.Validations = m_validations.Values();
    data.CompoundValidations = m_compoundValidations.Values();
    return detail::SaveEnciphered(k_persistentRewardFilePath, data, "RewardBank::SavePersistentRewards", "rewards");
}

RewardBank::ScoreResult RewardBank::AddScore(std::string_view in_name, float in_score, bool in_save) {
    RewardInfo* reward = m_rewards.Find(in_name);
    if (reward == nullptr) return {};
    ScoreResult result = reward->AddScore(in_score);
    // Saving is held back here so that the single write below covers both the score and the
    // validations. A reported name that has no validation record has no effect.
    for (const std::string& validation : result.Validations) Validate(validation, false);
    if (in_save) SavePersistentRewards();
    return result;
}

bool RewardBank::IsComplete(std::string_view in_name) const {
    const RewardInfo* reward = m_rewards.Find(in_name);
    return reward != nullptr && reward->Level >= reward->LevelCount();
}

float RewardBank::GetRewardOverallProgress(std::string_view in_name) const {
    const RewardInfo* reward = m_rewards.Find(in_name);
    return reward == nullptr ? 0.0f : reward->GetOverallProgress();
}

float RewardBank::GetScoreAsOverallProgress(std::string_view in_name, float in_score) const {
    const RewardInfo* reward = m_rewards.Find(in_name);
    return reward == nullptr ? 0.0f : reward->GetScoreAsOverallProgress(in_score);
}

float RewardBank::GetRewardCumulativeScore(std::string_view in_name) const {
    const RewardInfo* reward = m_rewards.Find(in_name);
    return reward == nullptr ? 0.0f : reward->GetCumulativeScore();
}

bool RewardBank::ResetScore(std::string_view in_name, ResetType in_type, bool in_save) {
    RewardInfo* reward = m_rewards.Find(in_name);
    if (reward == nullptr) return false;
    reward->Reset(in_type);
    if (in_save) SavePersistentRewards();
    return true;
}

void RewardBank::ResetScoreForCategory(std::string_view in_category, ResetType in_type, bool in_save) {
    m_rewards.ForEach([&](RewardInfo& io_reward) {
        // Rewards without a category are left out, so they cannot be reset as a group.
        if (!io_reward.Category.empty() && io_reward.Category == in_category) io_reward.Reset(in_type);
    });
    if (in_save) SavePersistentRewards();
}

bool RewardBank::Validate(std::string_view in_validation, bool in_save) {
    ValidationInfo* validation = m_validations.Find(in_validation);
    if (validation == nullptr) return false;
    // True means that the validation is now set, not that this call set it. The early return
    // spares the recomputation and the write.
    if (validation->Validated) return true;
    validation->Validated = true;
    UpdateCompoundValidations();
    if (in_save) SavePersistentRewards();
    return true;
}

bool RewardBank::ClearValidation(std::string_view in_validation, bool in_save) {
    ValidationInfo* validation = m_validations.Find(in_validation);
    if (validation == nullptr) return false;
    if (!validation->Validated) return true;
    validation->Validated = false;
    UpdateCompoundValidations();
    if (in_save) SavePersistentRewards();
    return true;
}

void RewardBank::ClearValidationForCategory(std::string_view in_category, bool in_save) {
    // Remembers whether anything changed, so that the compounds are recomputed and saved once
    // after the loop or not at all.
    bool cleared = false;
    m_validations.ForEach([&](ValidationInfo& io_validation) {
        if (io_validation.Validated && io_validation.Category == in_category) {
            io_validation.Validated = false;
            cleared = true;
        }
    });
    if (!cleared) return;
    UpdateCompoundValidations();
    if (in_save) SavePersistentRewards();
}

bool RewardBank::IsValidated(std::string_view in_validation) const {
    const ValidationInfo* validation = m_validations.Find(in_validation);
    return validation != nullptr && validation->Validated;
}

bool RewardBank::IsCompoundValidated(std::string_view in_validation) const {
    const CompoundValidationInfo* compound = m_compoundValidations.Find(in_validation);
    return compound != nullptr && compound->Validated;
}

float RewardBank::GetCompoundValidationProgress(std::string_view in_validation) const {
    const CompoundValidationInfo* compound = m_compoundValidations.Find(in_validation);
    return compound == nullptr ? 0.0f : compound->Progress;
}

// Counts afresh instead of adjusting, so setting and clearing share one path. Two of four
// validated names give a progress of 0.5. A listed name without a record counts as not validated
// and keeps its compound from completing.
void RewardBank::UpdateCompoundValidations() {
    m_compoundValidations.ForEach([&](CompoundValidationInfo& io_compound) {
        const auto validated = static_cast<std::size_t>(std::count_if(
            io_compound.Validations.begin(), io_compound.Validations.end(),
            [&](const std::string& in_name) { return IsValidated(in_name); }));
        const std::size_t listed = io_compound.Validations.size();
        // An empty list avoids the division by zero and counts as complete, in line with the
        // comparison below, where 0 equals 0.
        io_compound.Progress = listed == 0 ? 1.0f : static_cast<float>(validated) / static_cast<float>(listed);
        io_compound.Validated = validated == listed;
    });
}

std::string RewardBank::GetAllCompoundValidationProgressMetricsFormatted() const {
    std::string text;
    m_compoundValidations.ForEach([&](const CompoundValidationInfo& in_compound) {
        if (!text.empty()) text += '-';
        // Progress is written as a percentage without trailing zeros, and entries are joined by a
        // dash: A at 0.5 and B at 1 give "A.50-B.100".
        text += fmt::format("{}.{:.7g}", in_compound.Name, in_compound.Progress * 100.0f);
    });
    return text;
}

} // namespace game
