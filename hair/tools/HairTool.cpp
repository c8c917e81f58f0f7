/*
 * Does the bookkeeping the tools share: a usage span per activation, the use sound, scoring and
 * per-root ranges of touched lengths. Activate arms the usage span, the first BeginInput opens it
 * and Deactivate closes it, so overrides that want the span must call these base versions. For the
 * ranges, NextInputRanges has to run before the frame's AddInputRanges, or the extremes of earlier
 * frames stay mixed in. Directors, services and hooks are looked up at each use, and a missing one
 * skips the work.
 */
#include "hair/tools/HairTool.h"

#include "hair/head/HairRoot.h"
#include "hair/salon/SalonParticleService.h"

#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioClipData.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/activity/ActivityValidationService.h"
#include "progress/banks/LockBank.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using Category = HairTool::ToolCategory;

// The salon section of each tool, by tool value.
constexpr std::array<Category, static_cast<std::size_t>(HairTool::Tool::COUNT)> k_categories = {
    Category::WASH,   Category::WASH,   Category::WASH,   Category::WASH,        Category::CUT,    Category::CUT,
    Category::CUT,    Category::CUT,    Category::CUT,    Category::CUT,         Category::DESIGN, Category::STYLE,
    Category::STYLE,  Category::STYLE,  Category::DESIGN, Category::DESIGN,      Category::DESIGN, Category::COLOUR,
    Category::COLOUR, Category::ACCESSORIES, Category::ACCESSORIES, Category::STYLE};

constexpr const char* k_sceneName = "Salon";

// The usage events carry the tool's lock word as key and the tool's name as value.
void LogUsageEvent(HairTool::Tool in_tool, const char* in_suffix) {
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks == nullptr || !hooks->m_logEventPair) return;
    const LockBank::LockType type = LockBank::GetInstance().GetLockType(HairTool::GetLockNameForTool(in_tool));
    hooks->m_logEventPair(std::string(k_sceneName) + in_suffix, LockBank::GetLockTypeMetricsFormat(type),
                          engine::EnumToName(in_tool));
}

// Start and end must pass the same name, such as BRUSH_tool_duration, for the timed event to pair
// up.
std::string DurationEventName(HairTool::Tool in_tool) {
    return std::string(engine::EnumToName(in_tool)) + "_tool_duration";
}

} // namespace

HairStrand* FindHeldStrand(const engine::Ref<HairRoot>& in_root, uint32_t in_generation) {
    const HairRoot* root = in_root.Get();
    if (root == nullptr || root->GetStrandGeneration() != in_generation) return nullptr;
    return root->GetStrand();
}

// --- InputRange

float HairTool::InputRange::ContinuousMin() const {
    // Without the -1 test the unset marker would win the minimum. With inputs from 4 to 6 and the
    // range last consumed at 2, the joined span is 2 to 6, which closes the gap between frames.
    // Check HasValue first: with no input this frame the minimum is -1.
    return m_validatedLast == -1.0f ? m_min : std::min(m_min, m_validatedLast);
}

float HairTool::InputRange::ContinuousMax() const {
    return m_validatedLast == -1.0f ? m_max : std::max(m_max, m_validatedLast);
}

bool HairTool::InputRange::HasChanged(float in_threshold) const {
    if (!HasValue()) return false;
    // No input in the previous frame means a fresh touch, which counts whatever the travel.
    if (m_prevMin == -1.0f) return true;
    return m_travel >= in_threshold;
}

void HairTool::InputRange::Next() {
    m_prevMin = m_min;
    m_prevMax = m_max;
    m_travel = 0.0f;
    m_min = -1.0f;
    m_max = -1.0f;
    m_touched = false;
}

void HairTool::InputRange::AddInput(float in_value) {
    m_min = m_min == -1.0f ? in_value : std::min(m_min, in_value);
    m_max = m_max == -1.0f ? in_value : std::max(m_max, in_value);
    // Travel adds up moves in both directions: first inputs of 2, 5 and 3 give 3 + 2 = 5, though
    // the span is only 2 to 5. m_last survives Next, so the move between frames counts too. The
    // max lifts the initial -1 to 0.
    if (m_last != -1.0f) m_travel = std::max(m_travel, 0.0f) + std::abs(in_value - m_last);
    m_last = in_value;
    m_touched = true;
}

// --- Statics

HairTool::ToolCategory HairTool::GetCategoryForTool(Tool in_tool) {
    const int value = static_cast<int>(in_tool);
    // k_categories is indexed by the enum value, so its order must follow Tool. A tool added
    // without an entry would quietly get ACCESSORIES, whose value is 0.
    if (value < 0 || value >= static_cast<int>(Tool::COUNT)) return ToolCategory::NONE;
    return k_categories[static_cast<std::size_t>(value)];
}

std::string HairTool::GetLockNameForTool(Tool in_tool) {
    return "TOOL_" + std::string(engine::EnumToName(in_tool));
}

// --- Usage analytics

void HairTool::Activate() {
    m_startTrackingUsageForMetrics = ShouldTrackDefaultUsageForMetrics();
}

void HairTool::BeginInput() {
    if (!m_startTrackingUsageForMetrics) return;
    // Cleared at once so that later strokes of this activation do not open a second span.
    m_startTrackingUsageForMetrics = false;
    m_trackingUsageForMetrics = true;
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_startTimedEvent) hooks->m_startTimedEvent(DurationEventName(HairToolType()));
    LogUsageEvent(HairToolType(), "_Tool_Start");
}

void HairTool::Deactivate() {
    m_startTrackingUsageForMetrics = false;
    // A tool that was activated but never touched the hair opened no span, so it logs no
    // completion.
    if (!m_trackingUsageForMetrics) return;
    m_trackingUsageForMetrics = false;
    const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find();
    if (hooks != nullptr && hooks->m_endTimedEvent) hooks->m_endTimedEvent(DurationEventName(HairToolType()));
    LogUsageEvent(HairToolType(), "_Tool_Completed");
}

// --- Services, sound and score

SalonParticleService* HairTool::ParticleService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<SalonParticleService>() : nullptr;
}

void HairTool::AddScore(float in_score) {
    LocalDirector* director = LocalDirector::GetInstance();
    ActivityValidationService* validation = director != nullptr ? director->GetService<ActivityValidationService>() : nullptr;
    // Name and source are read at this moment; a source set afterwards does not affect this score.
    if (validation != nullptr) validation->AddScoreToSubTask(in_score, GetRewardName(), GetRewardSource());
}

void HairTool::PlayAudio() {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    if (audio == nullptr) return;
    // Named here and not in a constructor, because HairToolType is pure virtual in this class.
    if (m_useSoundId.empty()) m_useSoundId = "SFX_Tool_Use_" + std::string(engine::EnumToName(HairToolType()));
    const AudioClipData* record = audio->GetAudioClipData(m_useSoundId);
    if (record == nullptr) return;
    // EndAudio needs the mode to tell a loop from a one-shot sound, which it lets ring out.
    m_soundPlayMode = record->m_playMode;
    m_soundInstanceID = audio->Play2DSound(m_useSoundId, 0);
}

void HairTool::EndAudio() {
    AudioService* audio = GlobalDirector::Service<AudioService>();
    if (audio != nullptr && m_soundInstanceID != k_noSound && m_soundPlayMode == AudioPlayMode::LOOPING &&
        audio->IsSoundPlaying(m_soundInstanceID)) {
        audio->StopSound(m_soundInstanceID);
    }
    m_soundInstanceID = k_noSound;
}

// --- Input ranges

void HairTool::NextInputRanges() {
    for (auto& entry : m_inputRanges) entry.second.Next();
}

void HairTool::AddInputRanges(std::span<const HairToolHit> in_hits) {
    for (const HairToolHit& hit : in_hits) {
        if (hit.m_root == nullptr) continue;
        InputRange* range = FindInputRange(*hit.m_root);
        // emplace_back can move the elements, so a pointer from FindInputRange holds only until
        // the next new root is added.
        if (range == nullptr) range = &m_inputRanges.emplace_back(engine::Ref<HairRoot>(hit.m_root), InputRange{}).second;
        range->AddInput(hit.m_data.m_length);
    }
}

HairTool::InputRange* HairTool::FindInputRange(const HairRoot& in_root) {
    for (auto& entry : m_inputRanges) {
        // An entry whose root is gone yields null and matches nothing, but stays in the list until
        // ClearInputRanges.
        if (entry.first.Get() == &in_root) return &entry.second;
    }
    return nullptr;
}

} // namespace game
