/*
 * Turns scores into reward progress and into sparkles that delay its display. Every gain is booked
 * in the reward bank at once; the sparkles then carry shares of it as pending transactions, so the
 * displayed value catches up as they dissolve. Finished sparkles wait in m_idleSparkles for
 * another launch, while m_sparkles watches all those built, so that OnUnregister can cut their
 * link to the service.
 */
#include "progress/activity/ActivityValidationService.h"

#include "progress/activity/ProgressSparkleMono.h"
#include "progress/banks/RewardBank.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/SceneObjectUtils.h"

#include <algorithm>
#include <cmath>

namespace game {

void ActivityValidationService::OnCompleteInitialisation() {
    m_rewardBank = &RewardBank::GetInstance();
    m_idleSparkles.reserve(k_maxIdleSparkles);
}

void ActivityValidationService::OnUnregister() {
    for (const engine::Ref<ProgressSparkleMono>& sparkle : m_sparkles) {
        if (ProgressSparkleMono* live = sparkle.Get()) {
            // Each live sparkle is released and then detached, so that its destructor no longer
            // calls a service that may be gone.
            NotifyTransactionComplete(live);
            live->DetachService();
        }
    }
    m_sparkles.clear();
    m_idleSparkles.clear();  // switched off, they go with the scene
}

void ActivityValidationService::AddScoreToSubTask(float in_score, std::string_view in_subTask, const glm::vec3& in_ceremonySource) {
    if (m_rewardBank == nullptr) return;
    const RewardBank::ScoreResult result = m_rewardBank->AddScore(in_subTask, in_score, false);
    // A reward paid without a cleared lap still gets one sparkle; three cleared laps give three.
    if (result.Rewards > 0.0f) AddProgress(result.Rewards, std::max(1, result.LapsCleared), in_ceremonySource);
}

void ActivityValidationService::AddProgress(float in_amount, int in_sparkleCount, const glm::vec3& in_ceremonySource) {
    if (m_rewardBank == nullptr) return;
    m_rewardBank->AddScore(m_rewardKey, in_amount, false);
    const float progress = m_rewardBank->GetRewardOverallProgress(m_rewardKey);
    const float share = std::min(m_rewardBank->GetScoreAsOverallProgress(m_rewardKey, in_amount), 1.0f - progress);
    // The amount is already booked above, so a count of zero drops only the sparkles and the gain
    // shows at once.
    if (in_sparkleCount <= 0) return;
    for (int i = 0; i < in_sparkleCount; ++i) {
        ProgressSparkleMono* sparkle = TakeSparkle();
        // The shares of sparkles not launched are held back by nobody, so that part of the gain is
        // displayed immediately.
        if (sparkle == nullptr) return;
        sparkle->GetObject().GetTransform().SetPosition(in_ceremonySource);
        // Init must precede AddTransaction: a pooled sparkle still reads as complete from its last
        // flight until Init resets it. The share is split evenly, so 0.2 over four sparkles gives
        // 0.05 each.
        sparkle->Init(share / static_cast<float>(in_sparkleCount), glm::vec2(in_ceremonySource),
                      glm::vec2(m_validateButtonPosition), *this);
        AddTransaction(sparkle);
    }
}

ProgressSparkleMono* ActivityValidationService::TakeSparkle() {
    // Idle entries whose object has been destroyed read as null and are dropped until a live one
    // turns up.
    while (!m_idleSparkles.empty()) {
        ProgressSparkleMono* idle = m_idleSparkles.back().Get();
        m_idleSparkles.pop_back();
        if (idle != nullptr) return idle;
    }
    // Sparkles that are gone (destroyed with their scene objects) no longer need watching.
    std::erase_if(m_sparkles, [](const engine::Ref<ProgressSparkleMono>& in_sparkle) { return in_sparkle.Get() == nullptr; });
    engine::SceneObject* object = SceneObjectUtils::InstantiateFromTemplatePath(k_sparkleTemplate, true);
    ProgressSparkleMono* sparkle = object != nullptr ? object->GetComponent<ProgressSparkleMono>() : nullptr;
    if (sparkle == nullptr) {
        engine::Log::Error("ActivityValidationService::TakeSparkle", "'{}' did not give a ProgressSparkleMono; the progress is shown at once",
                           k_sparkleTemplate);
        if (object != nullptr) object->GetWorld().Destroy(*object);
        return nullptr;
    }
    // Only new sparkles are added here; pooled ones have been in the list since they were built.
    m_sparkles.emplace_back(sparkle);
    return sparkle;
}

bool ActivityValidationService::ReturnSparkle(ProgressSparkleMono& io_sparkle) {
    if (m_idleSparkles.size() >= k_maxIdleSparkles) return false;
    m_idleSparkles.emplace_back(&io_sparkle);
    return true;
}

bool ActivityValidationService::PollAndClearProgressPulse() {
    // Several landings between two polls merge into a single pulse.
    const bool pulse = m_progressPulse;
    m_progressPulse = false;
    return pulse;
}

glm::vec2 ActivityValidationService::RandomInsideUnitCircle() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // the disc of half the radius holds a quarter of the area. Radius is drawn before angle in its
    // own statement, which keeps the sequence repeatable for a given seed.
    const float radius = std::sqrt(unit(m_random));
    const float angle = unit(m_random) * 6.28318530718f;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

float ActivityValidationService::GetActualAmountFloat() const {
    return m_rewardBank != nullptr ? m_rewardBank->GetRewardOverallProgress(m_rewardKey) : 0.0f;
}

} // namespace game
