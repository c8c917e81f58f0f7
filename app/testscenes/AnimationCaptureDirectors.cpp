/*
 * Drives two scenes that load customers' looks, build their avatars and play or freeze their
 * animations. The recording scene works as a countdown: when the wait runs out, an update starts
 * the customer's next animation, moves on to the next customer, or finishes. Its camera eases
 * separately, following the name of the animation last started. The render scene sets its pose
 * once per chosen customer and then only refreshes the labels. Both build the avatar through the
 * same helper, which destroys the earlier avatars, so a stored avatar pointer must be replaced
 * after each call.
 */
#include "app/testscenes/AnimationCaptureDirectors.h"

#include "character/animation/CharacterAnimationController.h"
#include "character/animation/CharacterAnimationService.h"
#include "character/avatar/CharacterAvatarService.h"
#include "character/model/Character.h"
#include "character/model/CharacterUtils.h"
#include "framework/core/Time.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

namespace {

// Does nothing when there is no current World, no object of that name or no Text on it, so a scene
// without the labels still runs.
void SetLabel(std::string_view in_name, const std::string& in_text) {
    engine::World* world = engine::World::Current();
    engine::SceneObject* object = world != nullptr ? world->FindObject(in_name) : nullptr;
    if (engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr) text->SetText(in_text);
}

// Every avatar goes; the customer's look is shown as the lobby shows her.
CharacterAvatar* ShowCustomer(CharacterAvatarService& io_avatars, Characters in_character) {
    // Destroying comes before loading, so a customer whose record can't be loaded leaves the stage
    // empty and the caller with null, not with the previous customer still in view.
    io_avatars.DestroyAllAvatars();
    std::shared_ptr<Character> record = Character::LoadCustomerCharacter(in_character);
    if (record == nullptr) return nullptr;
    CharacterAvatar* avatar = io_avatars.CreateAvatar(record, AttachmentPolicy::ALLOW_ALL, IAvatarBody::ClothingMode::NORMAL,
                                                      CharacterAvatar::HairMode::FIXED, 0);
    SetLabel("CharacterLabel", CharacterUtils::CharacterToDisplayName(in_character));
    SetLabel("AnimationLabel", "");
    return avatar;
}

// substr stops at the end of a shorter text, so "wa" does not start with "walk" and nothing is
// read out of range. An empty prefix matches every text.
bool StartsWith(std::string_view in_text, std::string_view in_prefix) { return in_text.substr(0, in_prefix.size()) == in_prefix; }

} // namespace

// ---- AnimationRecording

void AnimationRecording::CameraSetup::DescribeFields(engine::FieldList<CameraSetup>& out_fields) {
    out_fields.Add("filter", &CameraSetup::filter).Add("orthographicSize", &CameraSetup::orthographicSize).Add("position", &CameraSetup::position);
}

void AnimationRecording::DescribeFields(engine::FieldList<AnimationRecording>& out_fields) {
    out_fields.Add("m_timeScale", &AnimationRecording::m_timeScale).Add("m_cameraSetups", &AnimationRecording::m_cameraSetups);
}

void AnimationRecording::OnRegisteringLocalServices() { m_serviceProvider->RegisterService<CharacterAvatarService>(); }

void AnimationRecording::StartOnState() {
    // With -1 and no wait, the first update skips PlayNext and goes straight on to customer 0.
    m_character = -1;
    m_wait = 0.0f;
}

bool AnimationRecording::ShouldPlay(const std::string& in_animation, const std::string& in_character) {
    if (StartsWith(in_animation, "test_") || in_animation == "event_gen_bonus") return false;
    if (StartsWith(in_animation, "signature_")) {
        // The name must end with the asset name: "signature_sylphine" plays for "sylphine" and is
        // passed over for "zenobe".
        return in_animation.size() >= in_character.size() && in_animation.ends_with(in_character);
    }
    return true;
}

const AnimationRecording::CameraSetup* AnimationRecording::FindCameraSetup(const std::optional<std::string>& in_animation) const {
    if (m_cameraSetups.empty()) return nullptr;
    if (in_animation) {
        // Starts at 1 because entry 0 is the default, not a candidate. The first match in list
        // order wins, so a longer prefix has to come before a shorter one that it begins with.
        for (std::size_t i = 1; i < m_cameraSetups.size(); ++i) {
            if (StartsWith(*in_animation, m_cameraSetups[i].filter)) return &m_cameraSetups[i];
        }
    }
    return &m_cameraSetups.front();
}

void AnimationRecording::ShowCharacter() {
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    if (avatars == nullptr) return;
    m_avatar = ShowCustomer(*avatars, static_cast<Characters>(m_character));
    // Clearing the name sends the camera back to the default framing while the new customer
    // settles for k_settleSeconds.
    m_animationName.reset();
    m_nextAnimation = 0;
    m_wait = k_settleSeconds;
}

bool AnimationRecording::PlayNext() {
    engine::SkeletonAnimation* anim = m_avatar != nullptr ? m_avatar->GetSkeletonAnim() : nullptr;
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    // A customer without an avatar or skeleton reports false just like one whose animations have
    // run out, so the recording passes on to the next customer instead of stopping.
    if (skeleton == nullptr) return false;
    const std::vector<engine::Animation>& animations = skeleton->GetData().m_animations;
    const std::string assetName = CharacterUtils::CharacterToName(static_cast<Characters>(m_character));
    while (m_nextAnimation < animations.size() && !ShouldPlay(animations[m_nextAnimation].m_name, assetName)) ++m_nextAnimation;
    if (m_nextAnimation >= animations.size()) return false;
    // The index moves past the chosen animation here, so the next call resumes the search after
    // it.
    const engine::Animation& animation = animations[m_nextAnimation++];
    m_animationName = animation.m_name;
    SetLabel("AnimationLabel", animation.m_name);
    anim->m_timeScale = m_timeScale;
    anim->GetAnimationState()->SetAnimation(CharacterAnimationController::k_bodyTrack, animation, false);
    // The floor keeps the divisions below finite when the time scale is 0.
    const float scale = std::max(m_timeScale, 0.01f);
    const bool lingers = StartsWith(animation.m_name, "event_") || StartsWith(animation.m_name, "signature_");
    // Playing slower lengthens the wait to match. An "event_" animation of 2 s at time scale 0.5
    // waits 2 / 0.5 + 1 / 0.5 = 6 s; an "idle" of the same length waits 4 s.
    m_wait = animation.m_duration / scale + (lingers ? 1.0f / scale : 0.0f);
    // The headless recording test searches the log for this tag followed by a quoted name and
    // counts animations per customer, so the asset name must remain the first quoted value.
    engine::Log::Info("AnimationRecording::PlayNext", "'{}' plays '{}' for {:.2f} s", assetName, animation.m_name, m_wait);
    return true;
}

void AnimationRecording::UpdateOnState() {
    // Runs before the m_done check, so the camera still reaches its framing after the last
    // animation.
    EaseCamera();
    if (m_done) return;
    m_wait -= Time::GetDeltaTime(TimeChannel::GAME);
    if (m_wait > 0.0f) return;
    // While the customer has something left to play, PlayNext sets a new wait and the update ends
    // here. The wait is assigned, not added to, so time overrun in one frame is not carried into
    // the next animation.
    if (m_character >= 0 && PlayNext()) return;
    // COUNT serves as the end of the range, so the customers' values must run from 0 without gaps.
    if (m_character + 1 >= static_cast<int>(Characters::COUNT)) {
        m_done = true;  // the last avatar stays
        return;
    }
    ++m_character;
    ShowCharacter();
}

void AnimationRecording::EaseCamera() {
    const CameraSetup* setup = FindCameraSetup(m_animationName);
    if (setup == nullptr) return;
    // Covers a share of the remaining distance each frame: at time scale 1, a 0.02 s frame moves
    // 20% of the way. A 0.25 s frame would give 2.5, and the clamp to 1 makes it land on the
    // target instead of overshooting.
    const float t = std::clamp(Time::GetDeltaTime(TimeChannel::GAME_UNSCALED) * 10.0f * m_timeScale, 0.0f, 1.0f);
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + (setup->position - transform.GetPosition()) * t);
    if (engine::Camera* camera = GetComponent<engine::Camera>()) {
        camera->m_orthographicSize += (setup->orthographicSize - camera->m_orthographicSize) * t;
    }
}

// ---- AnimationRender

void AnimationRender::DescribeFields(engine::FieldList<AnimationRender>& out_fields) {
    // The serialised names differ from the member names here, so renaming a member must leave
    // these strings alone.
    out_fields.Add("Animation", &AnimationRender::m_animation).Add("AnimationTime", &AnimationRender::m_animationTime);
}

void AnimationRender::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<CharacterAvatarService>();
    m_serviceProvider->RegisterService<CharacterAnimationService>();
}

void AnimationRender::StartOnState() { SetCharacter(static_cast<Characters>(0)); }

void AnimationRender::SetCharacter(Characters in_characterType) {
    CharacterAvatarService* avatars = GetService<CharacterAvatarService>();
    if (avatars == nullptr) return;
    m_avatar = ShowCustomer(*avatars, in_characterType);
    // Stored even when no avatar could be built; UpdateOnState then blanks both labels because
    // m_avatar is null.
    m_characterType = in_characterType;
    engine::SkeletonAnimation* anim = m_avatar != nullptr ? m_avatar->GetSkeletonAnim() : nullptr;
    engine::Skeleton* skeleton = anim != nullptr ? anim->GetSkeleton() : nullptr;
    if (skeleton == nullptr || skeleton->GetData().m_animations.empty()) {
        m_shown.clear();
        return;
    }
    // The first animation stands in both when no name is set and when this customer's skeleton
    // lacks the named one. The list is known not to be empty from the check above.
    const engine::Animation* animation = &skeleton->GetData().m_animations.front();
    if (!m_animation.empty()) {
        if (const engine::Animation* named = skeleton->GetData().FindAnimation(m_animation)) animation = named;
    }
    // The component and its animation state both get time scale 0, so neither moves the pose on
    // from the time set below.
    anim->m_timeScale = 0.0f;
    engine::AnimationState& state = *anim->GetAnimationState();
    state.ClearTracks();
    state.m_timeScale = 0.0f;
    engine::TrackEntry* entry = state.SetAnimation(CharacterAnimationController::k_bodyTrack, *animation, false);
    // m_animationTime is a fraction: 0.5 of an animation that ends at 2 s freezes it at 1 s.
    entry->SetTrackTime(entry->GetAnimationEnd() * m_animationTime);
    m_shown = animation->m_name;
}

void AnimationRender::UpdateOnState() {
    const bool shown = m_avatar != nullptr;
    SetLabel("CharacterLabel", shown ? CharacterUtils::CharacterToDisplayName(m_characterType) : std::string());
    // ShowCustomer empties this label, so the name of the frozen animation appears with the next
    // update.
    SetLabel("AnimationLabel", shown ? m_shown : std::string());
}

} // namespace game
