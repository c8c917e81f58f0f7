#pragma once
// The scene service that measures an activity: the tools' scores become progress on the
// activity's reward (RewardKey), and each gain flies as progress sparkles to the validate button.
// A quasi-deferred transaction service: until a sparkle has landed and dissolved, its share is
// held back from the displayed progress. Registered by activity scenes; lives as long as its
// director. Main thread only.

#include "progress/coins/QDTService.h"

#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ProgressSparkleMono;
class RewardBank;

class ActivityValidationService final : public QDTService {
public:
    static constexpr const char* k_sparkleTemplate = "Prefabs/Particles/ProgressSparkle";
    // Finished sparkles kept (switched off) for later launches; more than these are destroyed.
    static constexpr std::size_t k_maxIdleSparkles = 16;

    const std::string& GetRewardKey() const { return m_rewardKey; }
    void SetRewardKey(std::string in_rewardKey) { m_rewardKey = std::move(in_rewardKey); }

    // Adds the score to the sub-task's reward (not saved); what it pays goes on as progress, one
    // sparkle per lap the sub-task cleared (at least one).
    void AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3& in_ceremonySource);
    // Adds the amount to RewardKey's reward (not saved) and launches in_sparkleCount sparkles from
    // the source, which together hold back the progress gained.
    void AddProgress(float in_amount, int in_sparkleCount, const glm::vec3& in_ceremonySource);

    void SetValidateButtonPosition(const glm::vec3& in_position) { m_validateButtonPosition = in_position; }
    const glm::vec3& GetValidateButtonPosition() const { return m_validateButtonPosition; }
    void OnProgressSparkleStartsDissolve(ProgressSparkleMono&) { m_progressPulse = true; }
    // Keeps a finished sparkle for the next launch; false (the caller destroys it) when the pool is full.
    bool ReturnSparkle(ProgressSparkleMono& io_sparkle);
    // Whether a sparkle landed since the last call.
    bool PollAndClearProgressPulse();
    // A point inside the unit disc, for the sparkles' launch.
    glm::vec2 RandomInsideUnitCircle();

    // The reward's overall progress (1 = complete); 0 without a reward bank.
    float GetActualAmountFloat() const override;
    int GetActualAmount() const override { return static_cast<int>(GetActualAmountFloat()); }

protected:
    void OnCompleteInitialisation() override;
    // Lets the sparkles still in flight outlive the service safely.
    void OnUnregister() override;

private:
    std::string m_rewardKey;
    RewardBank* m_rewardBank = nullptr;  // the World's bank, which outlives every scene
    glm::vec3 m_validateButtonPosition{0.0f};
    bool m_progressPulse = false;
    // A finished sparkle from the pool, or a new one from the template; null when it cannot be built.
    ProgressSparkleMono* TakeSparkle();

    std::vector<engine::Ref<ProgressSparkleMono>> m_sparkles;      // every one built; those destroyed read as none
    std::vector<engine::Ref<ProgressSparkleMono>> m_idleSparkles;  // finished, waiting to fly again
    // Where sparkles start round their origin; a fixed seed, so that a replayed run looks the same.
    std::mt19937 m_random{0x5eed5u};
};

} // namespace game
