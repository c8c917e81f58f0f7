/*
 * Runs a repeating visit on two clocks: Render steps a position tween and a timer with game time,
 * while the end of the skeleton's animation starts the next visit. Activate works out m_hidePos,
 * where each descent starts and each climb ends, then listens for that end and calls StartDescent.
 * Render later switches to StartAscent, and OnAnimationComplete changes sides and descends again.
 * Initialize must run first, since it finds the skeleton and turns frame counts into seconds.
 */
#include "camera/filters/FilterSpinnet.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/serial/Fields.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/Time.h"

#include <cmath>

namespace game {

void FilterSpinnet::DescribeFields(engine::FieldList<FilterSpinnet>& out_fields) {
    out_fields.Add("m_analyticsTypeName", &FilterSpinnet::m_analyticsTypeName)
        .Add("m_spinnet", &FilterSpinnet::m_spinnet)
        .Add("m_leftDescendPerc", &FilterSpinnet::m_leftDescendPerc)
        .Add("m_rightDescendPerc", &FilterSpinnet::m_rightDescendPerc)
        .Add("m_framesDescendAnim", &FilterSpinnet::m_framesDescendAnim)
        .Add("m_framesAscendAnim", &FilterSpinnet::m_framesAscendAnim)
        .Add("m_framesTotal", &FilterSpinnet::m_framesTotal)
        .Add("m_fps", &FilterSpinnet::m_fps);
}

void FilterSpinnet::Initialize() {
    // A rate of zero or less falls back to 30, which keeps the divisions valid. The default counts
    // give 175 / 30 = 5.83 s in total, 0.5 s down and 0.33 s up.
    const float fps = m_fps > 0 ? static_cast<float>(m_fps) : 30.0f;
    m_animDurationTotal = static_cast<float>(m_framesTotal) / fps;
    m_animDurationDescend = static_cast<float>(m_framesDescendAnim) / fps;
    m_animDurationAscend = static_cast<float>(m_framesAscendAnim) / fps;
    if (engine::SceneObject* spider = m_spinnet.Get()) m_spinnetSkeleton = spider->GetComponent<engine::SkeletonAnimation>();
    Deactivate();
}

void FilterSpinnet::Activate() {
    GetObject().SetActive(true);
    engine::SceneObject* spider = m_spinnet.Get();
    if (spider == nullptr) return;
    const engine::Camera* camera = engine::Camera::GetMain();
    const float size = camera != nullptr ? camera->m_orthographicSize : 5.0f;
    const float aspect = camera != nullptr ? camera->GetEffectiveAspect() : 4.0f / 3.0f;
    // Just above the top-right corner of the view.
    float width = 0.0f;
    float above = 0.0f;
    engine::SkeletonAnimation* skeleton = m_spinnetSkeleton.Get();
    if (const engine::Mesh* mesh = skeleton != nullptr ? skeleton->GetMesh() : nullptr) {
        // StartDescent leaves a negative x scale on the left side, so without the absolute value a
        // later Activate could compute a negative width.
        const glm::vec3 scale = glm::abs(spider->GetTransform().GetLossyScale());
        width = (mesh->GetBoundsMax().x - mesh->GetBoundsMin().x) * scale.x;
        above = (mesh->GetBoundsMax().y - mesh->GetBoundsMin().y) * 0.5f * scale.y;
    }
    // The camera's position is not read, so this assumes a view centred on the world origin. With
    // size 5, aspect 4:3 and a mesh 1 wide and 2 high at scale 1, it gives x = 6.67 - 0.5 = 6.17
    // and y = 5 + 1 = 6.
    m_hidePos = {size * aspect - width * 0.5f, size + above, 1.0f};
    spider->GetTransform().SetPosition(m_hidePos);
    if (engine::AnimationState* state = skeleton != nullptr ? skeleton->GetAnimationState() : nullptr) {
        // Activating twice in a row must not add a second listener: two calls per animation would
        // flip the side twice and bring the spider back to the same corner.
        if (m_completeListener < 0) {
            m_completeListener = state->m_complete.AddListener([this](engine::TrackEntry&) { OnAnimationComplete(); });
        }
    }
    StartDescent();
}

void FilterSpinnet::Deactivate() {
    GetObject().SetActive(false);
    engine::SkeletonAnimation* skeleton = m_spinnetSkeleton.Get();
    if (engine::AnimationState* state = skeleton != nullptr ? skeleton->GetAnimationState() : nullptr) {
        // The listener captures this, so it must not outlive the filter. Resetting the id below
        // lets the next Activate register again.
        if (m_completeListener >= 0) state->m_complete.RemoveListener(m_completeListener);
    }
    m_completeListener = -1;
}

void FilterSpinnet::StartDescent() {
    engine::SceneObject* spider = m_spinnet.Get();
    if (spider == nullptr) return;
    engine::Transform& transform = spider->GetTransform();
    transform.SetPosition(m_hidePos);
    // Mirrored on the left, so that it always faces into the view.
    const glm::vec3 scale = transform.GetLocalScale();
    // Taking the magnitude first makes the result independent of the sign the previous visit left
    // behind.
    transform.SetLocalScale({m_hidePos.x < 0.0f ? -std::abs(scale.x) : std::abs(scale.x), scale.y, scale.z});
    if (engine::SkeletonAnimation* skeleton = m_spinnetSkeleton.Get()) {
        if (engine::AnimationState* state = skeleton->GetAnimationState()) state->SetAnimation(0, k_animation, false);
    }
    const engine::Camera* camera = engine::Camera::GetMain();
    const float size = camera != nullptr ? camera->m_orthographicSize : 5.0f;
    // The share is of the full view height, 2 * size. At size 5 the default 0.8 on the right
    // descends 8 units and 1.0 on the left descends 10.
    const float share = m_hidePos.x >= 0.0f ? m_rightDescendPerc : m_leftDescendPerc;
    m_spinnetVerticalAnim.Initialise(0.0f, m_animDurationDescend, m_hidePos, m_hidePos - glm::vec3(0.0f, 2.0f * size * share, 0.0f),
                                     EasingType::LINEAR, EasingOption::NORMAL, 1);
    m_isAscending = false;
    // Timed so that the climb ends together with the animation: by default 5.83 - 0.33 = 5.5 s
    // after the descent begins, which leaves about 5 s hanging at the bottom.
    m_startAscendTimer = m_animDurationTotal - m_animDurationAscend;
}

void FilterSpinnet::StartAscent() {
    m_isAscending = true;
    engine::SceneObject* spider = m_spinnet.Get();
    // Starting from the current position avoids a jump if the descent has not reached its target.
    const glm::vec3 from = spider != nullptr ? spider->GetTransform().GetPosition() : m_hidePos;
    m_spinnetVerticalAnim.Initialise(0.0f, m_animDurationAscend, from, m_hidePos, EasingType::LINEAR, EasingOption::NORMAL, 1);
}

void FilterSpinnet::OnAnimationComplete() {
    m_hidePos.x = -m_hidePos.x;
    StartDescent();
}

void FilterSpinnet::Render(const FaceMesh&, const glm::mat4&) {
    const float dt = Time::GetDeltaTime(TimeChannel::GAME);
    // The timer runs only before the climb, so StartAscent is called once per visit. The tween it
    // sets up already advances by this frame's dt below.
    if (!m_isAscending) {
        m_startAscendTimer -= dt;
        if (m_startAscendTimer <= 0.0f) StartAscent();
    }
    const glm::vec3 at = m_spinnetVerticalAnim.UpdateWithDeltaX(dt);
    if (engine::SceneObject* spider = m_spinnet.Get()) spider->GetTransform().SetPosition(at);
}

} // namespace game
