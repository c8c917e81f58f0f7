#include "character/animation/CharacterAnimationService.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/animation/CharacterAnimationSettingsMono.h"
#include "character/avatar/AvatarHair.h"
#include "character/avatar/CharacterAvatar.h"
#include "character/model/Character.h"
#include "framework/core/Director.h"
#include "framework/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <numeric>

namespace game {

namespace {

using Settings = CharacterAnimationSettings;
using Trigger = CharacterAnimationService::EventTrigger;

std::span<const Settings::WeightedAnimation> ReactionList(const Settings& in_settings, Trigger in_event) {
    switch (in_event) {
        case Trigger::ACTIVATION: return in_settings.SelectionAnimations;
        case Trigger::SUCCESS: return in_settings.SuccessAnimations;
        case Trigger::FAIL: return in_settings.FailAnimations;
        case Trigger::TRANSITION_RIGHT: return in_settings.TransitionRightAnimations;
        case Trigger::TRANSITION_LEFT: return in_settings.TransitionLeftAnimations;
        default: return {};
    }
}

bool EndsWith(std::string_view in_text, std::string_view in_suffix) {
    return in_text.size() >= in_suffix.size() && in_text.substr(in_text.size() - in_suffix.size()) == in_suffix;
}

} // namespace

CharacterAnimationService::CharacterAnimationService()
    : m_emptySettings(std::make_shared<const Settings>()), m_random(std::random_device{}()) {}

CharacterAnimationService::~CharacterAnimationService() = default;

void CharacterAnimationService::OnCompleteInitialisation() {
    if (engine::World* world = engine::World::Current()) m_eyeTracking = &world->CreateObject(std::string(k_eyeTargetName));
}

void CharacterAnimationService::OnUnregister() {
    for (CharacterAnimation& ani : m_characterAnimations) {
        ani.Controller->UnhookAnimationComplete();
        ani.Controller->StopEyeTracking();
    }
    m_characterAnimations.clear();
    m_currentCharacter = nullptr;
}

const Settings::AnimationTolerance& CharacterAnimationService::ToleranceOf(const Settings& in_settings, EventTrigger in_event) {
    switch (in_event) {
        case Trigger::SELECTION: return in_settings.SelectionTolerance;
        case Trigger::ACTIVATION: return in_settings.ActivationTolerance;
        case Trigger::SUCCESS: return in_settings.SuccessTolerance;
        case Trigger::FAIL: return in_settings.FailTolerance;
        case Trigger::INTRO: return in_settings.IntroTolerance;
        case Trigger::TRANSITION_RIGHT: return in_settings.TransitionRightTolerance;
        case Trigger::TRANSITION_LEFT: return in_settings.TransitionLeftTolerance;
        default: return in_settings.PoseTolerance;
    }
}

void CharacterAnimationService::CalculateEventTolerance(const Settings& in_settings, EventTrigger in_event) {
    m_eventTolerance[Index(in_event)] = Settings::CalculateRandomTolerance(ToleranceOf(in_settings, in_event), m_random);
}

// ---- Registration

bool CharacterAnimationService::AddCharacter(CharacterAvatar& io_avatar, std::shared_ptr<const Settings> in_settings) {
    m_currentCharacter = &io_avatar;
    const std::string& name = io_avatar.GetChar().GetName();
    for (const CharacterAnimation& ani : m_characterAnimations) {
        if (ani.Avatar->GetChar().GetName() == name) return false;
    }
    CharacterAnimation ani;
    ani.Avatar = &io_avatar;
    ani.Controller = &io_avatar.GetAnimController();
    ani.Settings = std::move(in_settings);
    if (ani.Settings == nullptr) {
        auto* mono = io_avatar.GetRig() != nullptr ? io_avatar.GetRig()->GetWorld().FindComponent<CharacterAnimationSettingsMono>() : nullptr;
        if (mono != nullptr) ani.Settings = mono->GetSettings();
    }
    if (ani.Settings == nullptr) {
        engine::Log::Warning("CharacterAnimationService::AddCharacter", "'{}' has no animation settings; she stands still", name);
        ani.Settings = m_emptySettings;
    }
    HookComplete(ani);
    if (!m_poseMode) StartEyes(ani);
    m_attractTimer = Settings::CalculateRandomTimer(ani.Settings->AttractTimer, m_random);
    ani.PoseSequence.resize(ani.Settings->PoseAnimations.size());
    std::iota(ani.PoseSequence.begin(), ani.PoseSequence.end(), 0);
    for (std::size_t e = 0; e < k_triggerCount; ++e) CalculateEventTolerance(*ani.Settings, static_cast<EventTrigger>(e));
    m_characterAnimations.push_back(std::move(ani));
    // The first avatar starts the first idle, the second the second, ...
    const std::span<const Settings::WeightedAnimation> idles = m_characterAnimations.back().Settings->Body_IdleAnimations;
    if (!idles.empty()) {
        const std::size_t k = std::min(m_characterAnimations.size() - 1, idles.size() - 1);
        io_avatar.GetAnimController().PlayAnimation(idles[k].AnimationName, CharacterAnimationController::k_bodyTrack, false, false, 0.0f);
    }
    return true;
}

bool CharacterAnimationService::RemoveCharacter(CharacterAvatar& io_avatar) {
    if (m_currentCharacter == &io_avatar) m_currentCharacter = nullptr;
    if (m_introDampedAvatar == &io_avatar) m_introDampedAvatar = nullptr;
    const auto it = std::find_if(m_characterAnimations.begin(), m_characterAnimations.end(),
                                 [&](const CharacterAnimation& in_ani) { return in_ani.Avatar == &io_avatar; });
    if (it == m_characterAnimations.end()) return false;
    it->Controller->UnhookAnimationComplete();
    it->Controller->StopEyeTracking();
    m_characterAnimations.erase(it);
    return true;
}

void CharacterAnimationService::HookComplete(CharacterAnimation& io_ani) {
    io_ani.Controller->HookAnimationComplete(
        [this](engine::TrackEntry& io_entry, CharacterAnimationController& io_controller) { HandleAnimationComplete(io_entry, io_controller); });
}

void CharacterAnimationService::StartEyes(CharacterAnimation& io_ani) {
    if (engine::SceneObject* target = m_eyeTracking.Get()) io_ani.Controller->StartEyeTracking(*target);
}

CharacterAnimationService::CharacterAnimation* CharacterAnimationService::FindEntry(const CharacterAnimationController& in_controller) {
    for (CharacterAnimation& ani : m_characterAnimations) {
        if (ani.Controller == &in_controller) return &ani;
    }
    return nullptr;
}

// ---- Playing

engine::TrackEntry* CharacterAnimationService::PlayRandomIdle(const CharacterAnimation& in_ani, bool in_queue) {
    const std::string* name = Settings::GetRandomAnimation(in_ani.Settings->Body_IdleAnimations, m_random);
    if (name == nullptr) return nullptr;
    return in_ani.Controller->PlayAnimation(*name, CharacterAnimationController::k_bodyTrack, false, in_queue, 0.0f);
}

bool CharacterAnimationService::PlayRandomAnimation(const CharacterAnimation& in_ani, std::span<const Settings::WeightedAnimation> in_list,
                                                    EventTrigger in_event) {
    if (m_eventCounters[Index(in_event)] < m_eventTolerance[Index(in_event)]) return false;
    const std::string* name = Settings::GetRandomAnimation(in_list, m_random);
    if (name == nullptr) return false;
    engine::TrackEntry* entry = in_ani.Controller->PlayAnimation(*name, CharacterAnimationController::k_bodyTrack, false, false, 0.0f);
    if (entry == nullptr) return false;
    entry->SetMixDuration(k_mixDuration);
    return true;
}

engine::TrackEntry* CharacterAnimationService::PlaySequencedAnimation(CharacterAnimation& io_ani) {
    const std::span<const Settings::WeightedAnimation> poses = io_ani.Settings->PoseAnimations;
    if (poses.empty()) return nullptr;
    if (io_ani.PoseSequenceIndex < 0 || static_cast<std::size_t>(io_ani.PoseSequenceIndex) >= io_ani.PoseSequence.size()) {
        std::shuffle(io_ani.PoseSequence.begin(), io_ani.PoseSequence.end(), m_random);
        io_ani.PoseSequenceIndex = 0;
    }
    const int pose = io_ani.PoseSequence[static_cast<std::size_t>(io_ani.PoseSequenceIndex++)];
    return io_ani.Controller->PlayAnimation(poses[static_cast<std::size_t>(pose)].AnimationName, CharacterAnimationController::k_bodyTrack,
                                            false, false, 0.0f);
}

void CharacterAnimationService::HandleEvent(EventTrigger in_event) {
    if (in_event == EventTrigger::COUNT) return;
    m_timeSinceLastTouch = 0.0f;
    ++m_eventCounters[Index(in_event)];
    for (CharacterAnimation& ani : m_characterAnimations) {
        switch (in_event) {
            case EventTrigger::SELECTION: break;
            case EventTrigger::ACTIVATION:
            case EventTrigger::SUCCESS:
            case EventTrigger::FAIL: PlayRandomAnimation(ani, ReactionList(*ani.Settings, in_event), in_event); break;
            case EventTrigger::INTRO: DoIntroAnimation(); break;
            case EventTrigger::TRANSITION_RIGHT:
            case EventTrigger::TRANSITION_LEFT:
                if (PlayRandomAnimation(ani, ReactionList(*ani.Settings, in_event), in_event)) {
                    if (engine::TrackEntry* idle = PlayRandomIdle(ani, true)) idle->SetMixDuration(k_mixDuration);
                }
                break;
            case EventTrigger::POSE:
                if (engine::TrackEntry* entry = PlaySequencedAnimation(ani)) entry->SetMixDuration(k_mixDuration);
                break;
            case EventTrigger::POSENOMIX: PlaySequencedAnimation(ani); break;
            case EventTrigger::COUNT: break;
        }
    }
    if (m_eventCounters[Index(in_event)] >= m_eventTolerance[Index(in_event)]) {
        m_eventCounters[Index(in_event)] = 0;
        for (const CharacterAnimation& ani : m_characterAnimations) CalculateEventTolerance(*ani.Settings, in_event);
    }
}

void CharacterAnimationService::HandleAnimationComplete(engine::TrackEntry& in_entry, CharacterAnimationController& io_controller) {
    if (in_entry.GetNext() != nullptr) return;
    if (in_entry.GetTrackIndex() != CharacterAnimationController::k_bodyTrack) {
        io_controller.StopAnimationTrack(in_entry.GetTrackIndex());
        return;
    }
    CharacterAnimation* ani = FindEntry(io_controller);
    if (ani == nullptr) return;
    if (m_poseMode && !ani->Settings->PoseAnimations.empty()) {
        if (engine::TrackEntry* pose = PlaySequencedAnimation(*ani)) pose->SetTimeScale(k_poseTimeScale);
    } else {
        PlayRandomIdle(*ani, false);
    }
}

// ---- Modes

void CharacterAnimationService::SetPoseMode(bool in_enabled) {
    if (m_poseMode == in_enabled) return;
    m_poseMode = in_enabled;
    for (CharacterAnimation& ani : m_characterAnimations) {
        if (in_enabled) {
            ani.Controller->StopEyeTracking();
        } else {
            StartEyes(ani);
        }
    }
}

void CharacterAnimationService::FreezeAfterAnimation(bool in_toFreeze) {
    for (CharacterAnimation& ani : m_characterAnimations) {
        if (in_toFreeze) {
            ani.Controller->UnhookAnimationComplete();
        } else {
            HookComplete(ani);
            PlayRandomIdle(ani, false);
        }
    }
}

void CharacterAnimationService::ScaleCharacter(float in_fromScale, float in_toScale, float in_scaleDuration) {
    engine::World* world = engine::World::Current();
    m_customerNode = world != nullptr ? world->FindObject(k_customerNodeName) : nullptr;
    if (m_customerNode.Get() == nullptr) {
        engine::Log::Warning("CharacterAnimationService::ScaleCharacter", "the scene has no '{}'; nothing is scaled", k_customerNodeName);
    }
    m_characterScaleTween.emplace(0.0f, in_scaleDuration, in_fromScale, in_toScale, EasingType::LINEAR, EasingOption::NORMAL, 1);
}

void CharacterAnimationService::UpdateScale(float in_delta) {
    if (!m_characterScaleTween) return;
    const float value = m_characterScaleTween->UpdateWithDeltaX(in_delta);
    const bool finished = m_characterScaleTween->IsFinished();
    const float scale = finished ? m_characterScaleTween->GetEndValue() : value;
    if (engine::SceneObject* node = m_customerNode.Get()) node->GetTransform().SetLocalScale(glm::vec3(scale));
    if (finished) m_characterScaleTween.reset();
}

// ---- Intro

void CharacterAnimationService::DoIntroAnimation() {
    m_introFrameCount = 0;
    CharacterAvatar* avatar = m_currentCharacter;
    if (avatar == nullptr) return;
    const CharacterAnimation* ani = nullptr;
    for (const CharacterAnimation& entry : m_characterAnimations) {
        if (entry.Avatar == avatar) ani = &entry;
    }
    if (ani == nullptr) return;
    const std::string* name = Settings::GetRandomAnimation(ani->Settings->IntroAnimations, m_random);
    if (name == nullptr) return;
    if (engine::TrackEntry* entry = ani->Controller->PlayAnimation(*name, CharacterAnimationController::k_bodyTrack, false, false, 0.0f)) {
        entry->SetMixDuration(0.0f);
        PlayRandomIdle(*ani, true);
        // Her hair follows her head rigidly until the entrance ends (IntroUpdate lets it go).
        if (IAvatarHair* hair = avatar->GetHair()) {
            hair->SetFullMotionDampingFrames(-1);
            m_introDampedAvatar = avatar;
        }
    }
}

void CharacterAnimationService::IntroUpdate() {
    CharacterAvatar* avatar = m_currentCharacter;
    engine::SkeletonAnimation* first = m_characterAnimations.front().Controller->GetAnimation();
    engine::AnimationState* state = first != nullptr ? first->GetAnimationState() : nullptr;
    const engine::TrackEntry* current = state != nullptr ? state->GetCurrent(CharacterAnimationController::k_bodyTrack) : nullptr;
    const bool entering = current != nullptr && EndsWith(current->GetAnimation().m_name, k_introAnimationName);
    if (!entering && m_introDampedAvatar != nullptr) {
        if (IAvatarHair* hair = m_introDampedAvatar->GetHair()) hair->SetFullMotionDampingFrames(0);
        m_introDampedAvatar = nullptr;
    }
    if (avatar == nullptr || !entering) return;
    engine::Transform* trans = avatar->GetTrans();
    if (trans == nullptr) return;
    // The first frame of the entrance is out of view; from the next on she walks in from the start.
    trans->SetPosition(m_introFrameCount == 0 ? k_introOutOfView : m_characterStartingPosition);
    ++m_introFrameCount;
}

// ---- Every frame

void CharacterAnimationService::EyeTracking() {
    engine::SceneObject* target = m_eyeTracking.Get();
    engine::Input* input = engine::Input::Current();
    engine::Camera* camera = engine::Camera::GetMain();
    if (target == nullptr || input == nullptr || camera == nullptr || !input->GetMouseButton(0)) return;
    if (engine::EventSystem* events = engine::EventSystem::Current(); events != nullptr && events->IsPointerOverUI()) return;
    const glm::vec3 viewport = camera->ScreenToViewportPoint(glm::vec3(input->GetMousePosition(), 0.0f));
    const glm::vec3 cameraPosition = camera->GetTransform().GetPosition();
    const float size = camera->m_orthographicSize;
    target->GetTransform().SetPosition({cameraPosition.x + (viewport.x - 0.5f) * 2.0f * size * camera->GetEffectiveAspect(),
                                        cameraPosition.y + (viewport.y - 0.5f) * 2.0f * size, 0.0f});
}

void CharacterAnimationService::ServiceUpdate() {
    if (m_characterAnimations.empty()) return;
    EyeTracking();
    IntroUpdate();
    if (m_poseMode) return;
    const float delta = Time::GetDeltaTime(TimeChannel::GAME);
    m_timeSinceLastTouch += delta;
    if (m_timeSinceLastTouch >= m_attractTimer) {
        // Every registered character may be picked.
        const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, m_characterAnimations.size() - 1)(m_random);
        const CharacterAnimation& ani = m_characterAnimations[pick];
        if (const std::string* name = Settings::GetRandomAnimation(ani.Settings->AttractAnimations, m_random)) {
            ani.Controller->PlayAnimation(*name, CharacterAnimationController::k_bodyTrack, false, true, 0.0f);
        }
        m_attractTimer = Settings::CalculateRandomTimer(ani.Settings->AttractTimer, m_random);
        m_timeSinceLastTouch = 0.0f;
    }
    UpdateScale(delta);
}

} // namespace game
