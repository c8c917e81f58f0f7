/*
 * Animates the character filters' gimmicks frame by frame, stepping them with the game channel's
 * delta time. The fang, microphone and moon filters work in UpdateFilter and keep their own clock,
 * with the open mouth as trigger. The ear, feather, horn and gem filters instead start tweens in
 * Initialize, remember the template's rest angles there, and lay the tween values over them in
 * Render after the base class has drawn its part. Both base calls must come first, and Initialize
 * must have run before Render.
 */
#include "camera/filters/FilterCharacterGimmicks.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterCharacterFields.h"
#include "camera/filters/KeyCurve.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/Time.h"
#include "framework/media/AudioService.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float FrameStep() { return Time::GetDeltaTime(TimeChannel::GAME); }

AudioService* Audio() { return GlobalDirector::Service<AudioService>(); }

// Drops the instance id, so a sound started here cannot be faded or stopped later. Without an
// audio service it stays silent.
void Play2D(const char* in_soundId) {
    if (AudioService* audio = Audio()) audio->Play2DSound(in_soundId);
}

// Reads the colour back first so that the sprite keeps its tint.
void SetAlpha(engine::SpriteRenderer* io_sprite, float in_alpha) {
    if (io_sprite == nullptr) return;
    glm::vec4 colour = io_sprite->GetColor();
    colour.a = in_alpha;
    io_sprite->SetColor(colour);
}

// The fang timer: runs forward while the mouth is open and back while it is closed, held to
// the curve's span. Answers the curve at the unclamped time.
float AdvanceFangTime(float& io_time, bool in_mouthOpen, const std::vector<glm::vec2>& in_curve) {
    const float dt = FrameStep();
    io_time += in_mouthOpen ? dt : -dt;
    const float value = EvaluateKeyCurve(in_curve, io_time);
    // Holding the stored time to the span lets a change of the mouth act at once. With a curve
    // ending at 0.5, a mouth held open for 3 seconds still leaves 0.5 here, and closing it starts
    // the way back on the next step.
    io_time = std::clamp(io_time, 0.0f, KeyCurveEndTime(in_curve));
    return value;
}

// A ping-pong tween from 0 to 1 and back over in_duration, quadratic ease, in_loops times
// (0: forever).
void StartWiggle(FloatTween& out_tween, float in_duration, int in_loops) {
    out_tween.Initialise(0.0f, in_duration, 0.0f, 1.0f, EasingType::QUAD_EASE_INOUT, EasingOption::PINGPONG, in_loops);
}

// Both ears turned about their local z, mirrored.
void TurnEarsLocally(engine::SceneObject* io_left, engine::SceneObject* io_right, float in_angle) {
    // The angle replaces the old z instead of adding to it, so calling this each frame does not
    // pile up. The parent's own turn still comes on top.
    if (io_left != nullptr) {
        const glm::vec3 e = io_left->GetTransform().GetLocalEulerAngles();
        io_left->GetTransform().SetLocalEulerAngles({e.x, e.y, in_angle});
    }
    if (io_right != nullptr) {
        const glm::vec3 e = io_right->GetTransform().GetLocalEulerAngles();
        io_right->GetTransform().SetLocalEulerAngles({e.x, e.y, -in_angle});
    }
}

// Both ears turned about the world z: the left by -in_angle, the right by in_angle.
void TurnEarsInWorld(engine::SceneObject* io_left, engine::SceneObject* io_right, float in_angle) {
    // Sets the final world z, so a turn of the parent, such as the head's roll, does not add to
    // it. It therefore has to run after the parent has been placed.
    if (io_left != nullptr) {
        const glm::vec3 e = io_left->GetTransform().GetEulerAngles();
        io_left->GetTransform().SetEulerAngles({e.x, e.y, -in_angle});
    }
    if (io_right != nullptr) {
        const glm::vec3 e = io_right->GetTransform().GetEulerAngles();
        io_right->GetTransform().SetEulerAngles({e.x, e.y, in_angle});
    }
}

float LocalZ(const engine::Ref<engine::SceneObject>& in_object) {
    const engine::SceneObject* object = in_object.Get();
    return object != nullptr ? object->GetTransform().GetLocalEulerAngles().z : 0.0f;
}

float WorldZ(const engine::Ref<engine::SceneObject>& in_object) {
    const engine::SceneObject* object = in_object.Get();
    return object != nullptr ? object->GetTransform().GetEulerAngles().z : 0.0f;
}

float SmoothStep01(float in_x) {
    // The curve is flat at both ends, so steps joined end to end do not jerk. An input of 0.25
    // gives 0.0625 * 2.5 = 0.156.
    const float t = std::clamp(in_x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// --- Fangs

void FilterMorvella::DescribeFields(engine::FieldList<FilterMorvella>& out_fields) {
    // The shared fields are added only through this call, so each subclass has to make it besides
    // listing its own.
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_leftFang", &FilterMorvella::m_leftFang)
        .Add("m_rightFang", &FilterMorvella::m_rightFang)
        .Add("m_fangAnimation", &FilterMorvella::m_fangAnimation);
}

// Flattens the fangs and rewinds the timer so that the next activation starts with them hidden.
void FilterMorvella::Deactivate() {
    m_time = 0.0f;
    for (engine::SceneObject* fang : {m_leftFang.Get(), m_rightFang.Get()}) {
        // x has to survive, because UpdateFilter derives the height from it; a zero there would
        // keep the fangs flat for good.
        if (fang != nullptr) fang->GetTransform().SetLocalScale({fang->GetTransform().GetLocalScale().x, 0.0f, 0.0f});
    }
    FilterCharacter::Deactivate();
}

void FilterMorvella::UpdateFilter(const FaceInfo& in_info) {
    const bool open = in_info.isMouthOpen;
    const float curve = AdvanceFangTime(m_time, open, m_fangAnimation);
    engine::SceneObject* left = m_leftFang.Get();
    // The height is a multiple of the left fang's width and serves both fangs; without a left fang
    // the right one is flat too. The absolute value keeps a fang mirrored by a negative x from
    // growing the other way: x of -2 with a curve value of 0.5 gives a height of 1.
    const float height = left != nullptr ? std::abs(left->GetTransform().GetLocalScale().x) * curve : 0.0f;
    // Comparing with the last frame plays each sound once per change of the mouth, not on each
    // frame it stays open or closed.
    if (open && !m_previousMouthOpen) Play2D(k_growSound);
    if (!open && m_previousMouthOpen) Play2D(k_retractSound);
    for (engine::SceneObject* fang : {left, m_rightFang.Get()}) {
        if (fang != nullptr) fang->GetTransform().SetLocalScale({fang->GetTransform().GetLocalScale().x, height, 0.0f});
    }
    m_previousMouthOpen = open;
}

void FilterGlacette::DescribeFields(engine::FieldList<FilterGlacette>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_leftFang", &FilterGlacette::m_leftFang)
        .Add("m_rightFang", &FilterGlacette::m_rightFang)
        .Add("m_fangAnimation", &FilterGlacette::m_fangAnimation);
}

void FilterGlacette::Deactivate() {
    m_time = 0.0f;
    FilterCharacter::Deactivate();
}

void FilterGlacette::UpdateFilter(const FaceInfo& in_info) {
    AdvanceFangTime(m_time, in_info.isMouthOpen, m_fangAnimation);
    m_previousMouthOpen = in_info.isMouthOpen;
}

// --- Microphone and notes

void FilterSylphine::DescribeFields(engine::FieldList<FilterSylphine>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_microphoneOffset", &FilterSylphine::m_microphoneOffset)
        .Add("m_microphone", &FilterSylphine::m_microphone)
        .Add("m_notes", &FilterSylphine::m_notes);
}

// Moves the microphone to its resting place and records that as the previous position, so the
// first update eases from there and not from the origin. The notes start at scale 0, hidden until
// the mouth opens.
void FilterSylphine::OnCreate() {
    if (engine::SceneObject* microphone = m_microphone.Get()) {
        engine::Transform& transform = microphone->GetTransform();
        transform.SetPosition(transform.GetPosition() + m_microphoneOffset);
        m_previousMicrophonePosition = transform.GetPosition();
    }
    for (const engine::Ref<engine::SceneObject>& note : m_notes) {
        if (engine::SceneObject* object = note.Get()) object->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void FilterSylphine::UpdateFilter(const FaceInfo& in_info) {
    engine::SceneObject* microphone = m_microphone.Get();
    if (microphone == nullptr) return;
    const float dt = FrameStep();
    // The share of the remaining way covered this frame, about a sixth at 60 frames a second. The
    // clamp stops a long frame from overshooting: from 0.1 seconds on it lands exactly on the
    // target.
    const float k = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    // This position is taken as the singing target, so the microphone must be placed anew before
    // each call. Otherwise the eased position written at the end would be read back as the target.
    const glm::vec3 p = microphone->GetTransform().GetPosition();
    const glm::vec3 previous = m_previousMicrophonePosition;
    const float n = static_cast<float>(m_notes.size());
    glm::vec3 q;
    if (in_info.isMouthOpen) {
        m_time += dt * 3.0f;
        q = previous + (p - previous) * k;
        for (std::size_t i = 0; i < m_notes.size(); ++i) {
            engine::SceneObject* note = m_notes[i].Get();
            if (note == nullptr) continue;
            engine::Transform& transform = note->GetTransform();
            // Notes follow each other half a unit apart in a cycle of half a unit per note. fmod
            // keeps the sign, so a note whose turn has not come has a negative phase: with m_time
            // at 0.2, the second note is at -0.3 and stays low and hidden.
            const float a = std::fmod(m_time - 0.5f * static_cast<float>(i), n * 0.5f);
            // Climbs in eased steps of one unit, slowing at each whole number. A phase of 1.5
            // gives 1 + 0.5, so y is 9; negative phases are held at 0.
            const float rise = std::max(0.0f, std::floor(a) + SmoothStep01(std::fmod(a, 1.0f)));
            transform.SetLocalPosition({std::sin(a) * 4.0f, rise * 6.0f, transform.GetLocalPosition().z});
            // Shrinks the note near both ends of its cycle, which covers the jump from the top
            // back to the bottom. With four notes the cycle is 2 units and the target is full size
            // from 0.2 to 1.8.
            const float target = a < 0.2f || a > n * 0.5f - 0.2f ? 0.0f : 1.0f;
            transform.SetLocalScale(transform.GetLocalScale() + (glm::vec3(target) - transform.GetLocalScale()) * k);
        }
    } else {
        // Rewinding makes the next singing begin with the first note again.
        m_time = 0.0f;
        q = previous + ((p + m_microphoneOffset) - previous) * k;
        for (const engine::Ref<engine::SceneObject>& ref : m_notes) {
            if (engine::SceneObject* note = ref.Get()) {
                engine::Transform& transform = note->GetTransform();
                transform.SetLocalScale(transform.GetLocalScale() * (1.0f - k));
            }
        }
    }
    // The song fades with the microphone's distance from the mouth.
    const float reach = glm::length(m_microphoneOffset);
    // 0 at the mouth, 1 at the resting place or beyond. A zero offset would divide by zero, so it
    // counts as being at the mouth.
    const float away = reach > 0.0f ? std::clamp(glm::length(q - p) / reach, 0.0f, 1.0f) : 0.0f;
    // Full volume over the nearest quarter of the way, silent over the farthest, linear between:
    // 0.5 away gives (0.5 - 0.25) * 2 = 0.5.
    const float volume = std::clamp(((1.0f - away) - 0.25f) * 2.0f, 0.0f, 1.0f);
    if (AudioService* audio = Audio()) {
        // A running song only has its volume changed; closing the mouth fades it to 0 without
        // stopping it, so it is further along when singing resumes. A new one starts only once
        // none is playing, the mouth is open and it would be audible. The id lives in the base
        // class's ambient slot, which GetAmbientInstance reports.
        if (audio->IsSoundPlaying(m_audioInstanceIDAmbient)) {
            audio->SetSoundVolume(m_audioInstanceIDAmbient, volume);
        } else if (volume > 0.0f && in_info.isMouthOpen) {
            m_audioInstanceIDAmbient = audio->Play2DSound(k_song);
            if (m_audioInstanceIDAmbient != AudioService::k_invalidAudioId) audio->SetSoundVolume(m_audioInstanceIDAmbient, volume);
        }
    }
    microphone->GetTransform().SetPosition(q);
    m_previousMicrophonePosition = q;
}

// --- Moon and howl

void FilterRavinia::DescribeFields(engine::FieldList<FilterRavinia>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_moon", &FilterRavinia::m_moon)
        .Add("m_leftEye", &FilterRavinia::m_leftEye)
        .Add("m_rightEye", &FilterRavinia::m_rightEye)
        .Add("m_eyeAlphaAnimation", &FilterRavinia::m_eyeAlphaAnimation)
        .Add("m_howlSfxId", &FilterRavinia::m_howlSfxId);
}

void FilterRavinia::UpdateFilter(const FaceInfo& in_info) {
    const float dt = FrameStep();
    m_time += dt;
    const float alpha = EvaluateKeyCurve(m_eyeAlphaAnimation, m_time);
    for (engine::SpriteRenderer* eye : {m_leftEye.Get(), m_rightEye.Get()}) {
        // Writes white with the curve's alpha, so a tint set on the eye sprites is overwritten
        // each frame.
        if (eye != nullptr) eye->SetColor({1.0f, 1.0f, 1.0f, alpha});
    }
    if (engine::SceneObject* moon = m_moon.Get()) {
        const float travelled = m_time * k_moonSpeed;
        // Sweeps the moon clockwise from 195 to -15 degrees, rising on one side and setting on the
        // other, then starts over. At 25 degrees a second a pass takes 8.4 seconds; after 4.2
        // seconds the angle is 90 and the moon stands straight above at (0, 10).
        const float angle = glm::radians(195.0f - (travelled - std::floor(travelled / 210.0f) * 210.0f));
        moon->GetTransform().SetLocalPosition({std::cos(angle) * k_moonRadius, std::sin(angle) * k_moonRadius, 0.0f});
        if (engine::Transform* child = moon->GetTransform().GetChild(0)) {
            const glm::vec3 e = child->GetLocalEulerAngles();
            // The moon's first child spins about its own z at 15 degrees a second, adding to its
            // current angle.
            child->SetLocalEulerAngles({e.x, e.y, e.z + dt * 15.0f});
        }
    }
    if (!in_info.isMouthOpen || m_howlSfxId.empty()) return;
    AudioService* audio = Audio();
    // Waits for the last howl to end, so howls do not overlap, while a mouth held open keeps
    // repeating them.
    if (audio != nullptr && !audio->IsSoundPlaying(m_mouthAudioInstanceID)) m_mouthAudioInstanceID = audio->Play2DSound(m_howlSfxId);
}

// --- Wiggling ears, feather and gem

void FilterFawnette::DescribeFields(engine::FieldList<FilterFawnette>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_earLeft", &FilterFawnette::m_earLeft)
        .Add("m_earRight", &FilterFawnette::m_earRight)
        .Add("m_feather", &FilterFawnette::m_feather)
        .Add("m_gemSparkle", &FilterFawnette::m_gemSparkle)
        .Add("m_earRotateBy", &FilterFawnette::m_earRotateBy)
        .Add("m_earAnimDuration", &FilterFawnette::m_earAnimDuration)
        .Add("m_featherRotateBy", &FilterFawnette::m_featherRotateBy)
        .Add("m_featherAnimDuration", &FilterFawnette::m_featherAnimDuration)
        .Add("m_gemSparkleInterval", &FilterFawnette::m_gemSparkleInterval)
        .Add("m_gemSparkleDuration", &FilterFawnette::m_gemSparkleDuration);
}

// The rest angles are read here, before Render first overwrites them; reading them later would
// take a wiggled angle as the base. The feather is measured in world space and the ears in local
// space, matching how Render sets each.
void FilterFawnette::Initialize() {
    FilterCharacter::Initialize();
    StartWiggle(m_earAnimTween, m_earAnimDuration, 0);
    StartWiggle(m_featherAnimTween, m_featherAnimDuration, 0);
    StartGemSparkle();
    m_baseFeatherRotation = WorldZ(m_feather);
    m_baseEarRotation = LocalZ(m_earLeft);
}

void FilterFawnette::StartGemSparkle() {
    StartWiggle(m_gemSparkleAnimTween, m_gemSparkleDuration, 1);
    // The timer covers the sparkle as well as the pause after it, so the defaults of 3 and 2 start
    // one every 5 seconds.
    m_gemIntervalTimer = m_gemSparkleInterval + m_gemSparkleDuration;
}

void FilterFawnette::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    FilterCharacter::Render(in_faceMesh, in_matrix);
    const float dt = FrameStep();
    const float ear = m_earAnimTween.UpdateWithDeltaX(dt);
    const float feather = m_featherAnimTween.UpdateWithDeltaX(dt);
    const float gem = m_gemSparkleAnimTween.UpdateWithDeltaX(dt);
    // The ears swing to one side of their rest angle, from the base to the base plus
    // m_earRotateBy, the right one mirrored.
    TurnEarsLocally(m_earLeft.Get(), m_earRight.Get(), m_baseEarRotation + ear * m_earRotateBy);
    if (engine::SceneObject* object = m_feather.Get()) {
        const glm::vec3 e = object->GetTransform().GetEulerAngles();
        // Subtracting half the range centres the swing on the rest angle: 6 degrees runs from -3
        // to +3 around it.
        object->GetTransform().SetEulerAngles(
            {e.x, e.y, m_baseFeatherRotation + feather * m_featherRotateBy - m_featherRotateBy * 0.5f});
    }
    m_gemIntervalTimer -= dt;
    if (m_gemIntervalTimer <= 0.0f) StartGemSparkle();
    // Uses the value taken before a possible restart, so a new sparkle first shows on the next
    // frame.
    SetAlpha(m_gemSparkle.Get(), gem);
}

void FilterFrostel::DescribeFields(engine::FieldList<FilterFrostel>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_earLeft", &FilterFrostel::m_earLeft)
        .Add("m_earRight", &FilterFrostel::m_earRight)
        .Add("m_earRotateBy", &FilterFrostel::m_earRotateBy)
        .Add("m_earAnimDuration", &FilterFrostel::m_earAnimDuration);
}

// Only the left ear's angle is kept; Render gives the right ear its negative, so the template's
// right ear angle has no effect.
void FilterFrostel::Initialize() {
    FilterCharacter::Initialize();
    StartWiggle(m_earAnimTween, m_earAnimDuration, 0);
    m_baseEarRotation = LocalZ(m_earLeft);
}

void FilterFrostel::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    FilterCharacter::Render(in_faceMesh, in_matrix);
    const float ear = m_earAnimTween.UpdateWithDeltaX(FrameStep());
    TurnEarsLocally(m_earLeft.Get(), m_earRight.Get(), m_baseEarRotation + ear * m_earRotateBy);
}

void FilterCat::DescribeFields(engine::FieldList<FilterCat>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_earLeft", &FilterCat::m_earLeft)
        .Add("m_earRight", &FilterCat::m_earRight)
        .Add("m_animationDuration", &FilterCat::m_animationDuration);
}

// The rest angle is a world angle here, because Render turns these ears in world space.
void FilterCat::Initialize() {
    FilterCharacter::Initialize();
    StartWiggle(m_animTween, m_animationDuration, 0);
    m_baseEarRotation = WorldZ(m_earLeft);
}

void FilterCat::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    FilterCharacter::Render(in_faceMesh, in_matrix);
    const float value = m_animTween.UpdateWithDeltaX(FrameStep());
    // The swing is fixed at 10 degrees: as the tween goes from 0 to 1, the right ear's z falls by
    // 10 and the left ear's rises by 10.
    TurnEarsInWorld(m_earLeft.Get(), m_earRight.Get(), m_baseEarRotation - 10.0f * value);
}

void FilterUnicorn::DescribeFields(engine::FieldList<FilterUnicorn>& out_fields) {
    DescribeCharacterFields(out_fields);
    out_fields.Add("m_earLeft", &FilterUnicorn::m_earLeft)
        .Add("m_earRight", &FilterUnicorn::m_earRight)
        .Add("m_horn", &FilterUnicorn::m_horn)
        .Add("m_hornOverlay", &FilterUnicorn::m_hornOverlay)
        .Add("m_animationDuration", &FilterUnicorn::m_animationDuration)
        .Add("m_baseHornScale", &FilterUnicorn::m_baseHornScale);
}

void FilterUnicorn::Initialize() {
    FilterCharacter::Initialize();
    StartWiggle(m_animTween, m_animationDuration, 0);
    m_baseEarRotation = WorldZ(m_earLeft);
    // The serialised base scale replaces whatever scale the template's horn has.
    if (engine::SceneObject* horn = m_horn.Get()) horn->GetTransform().SetLocalScale(m_baseHornScale);
}

void FilterUnicorn::Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) {
    FilterCharacter::Render(in_faceMesh, in_matrix);
    const float value = m_animTween.UpdateWithDeltaX(FrameStep());
    TurnEarsInWorld(m_earLeft.Get(), m_earRight.Get(), m_baseEarRotation - 10.0f * value);
    // Built from the base scale and not from the current one, so the stretch cannot accumulate.
    // With a base y of 1 the horn runs between 1 and 1.1.
    const glm::vec3 stretched{m_baseHornScale.x, m_baseHornScale.y + 0.1f * value, m_baseHornScale.z};
    if (engine::SceneObject* horn = m_horn.Get()) horn->GetTransform().SetLocalScale(stretched);
    if (engine::SpriteRenderer* overlay = m_hornOverlay.Get()) {
        // The overlay takes the horn's scale so that it keeps covering it, and its alpha follows
        // the same tween, making the shine strongest at full stretch.
        overlay->GetTransform().SetLocalScale(stretched);
        SetAlpha(overlay, value);
    }
}

} // namespace game
