#pragma once
// A friendly spider that keeps dropping in on its thread from a top corner of the view, waves,
// climbs back up and comes down again from the other corner. Ignores the face. Its skeleton
// plays the animation "animation" once per visit. Main thread.

#include "camera/filters/IFilter.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "framework/tween/VectorTween.h"

#include <glm/vec3.hpp>

namespace engine {
class AnimationState;
class SceneObject;
class SkeletonAnimation;
}

namespace game {

class FilterSpinnet final : public IFilter {
public:
    static constexpr const char* k_animation = "animation";

    // Serialised.
    engine::Ref<engine::SceneObject> m_spinnet;
    float m_leftDescendPerc = 1.0f;
    float m_rightDescendPerc = 0.8f;
    int m_framesDescendAnim = 15;
    int m_framesAscendAnim = 10;
    int m_framesTotal = 175;
    int m_fps = 30;

    static void DescribeFields(engine::FieldList<FilterSpinnet>& out_fields);
    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void Render(const FaceMesh& in_faceMesh, const glm::mat4& in_matrix) override;

    const glm::vec3& GetHidePosition() const { return m_hidePos; }
    bool IsAscending() const { return m_isAscending; }
    // The end of a visit's animation: the next descent, from the other corner.
    void OnAnimationComplete();

private:
    void StartDescent();
    void StartAscent();

    engine::Ref<engine::SkeletonAnimation> m_spinnetSkeleton;
    Vector3Tween m_spinnetVerticalAnim;
    glm::vec3 m_hidePos{0.0f};
    float m_animDurationTotal = 0.0f;
    float m_animDurationDescend = 0.0f;
    float m_animDurationAscend = 0.0f;
    float m_startAscendTimer = 0.0f;
    bool m_isAscending = false;
    int m_completeListener = -1;
};

} // namespace game
