#pragma once
// Tweens one position, rotation or scale of a scene object found by name path under a root.
// The target is held weakly: once it is destroyed the step writes nothing. Main thread only.

#include "engine/core/Ref.h"
#include "framework/tween/QuaternionTween.h"
#include "framework/tween/SequenceStep.h"
#include "framework/tween/VectorTween.h"

#include <optional>
#include <string_view>

namespace engine { class SceneObject; class Transform; }

namespace game {

class TransformStep final : public SequenceStep {
public:
    TransformStep(const TransformStepData& in_data, const engine::Transform* in_root);

    // The object at in_namePath ("Root/Arm/Hand", the root's own name first) below in_root;
    // in_siblingIndex tells apart siblings of the same name. Null when none matches.
    static engine::Transform* GetTranform(const engine::Transform* in_root, std::string_view in_namePath,
                                          int in_siblingIndex);

    SequenceStepData::StepStartMode GetStartMode() const override { return m_data.m_startMode; }
    void Start() override;
    void Stop() override;
    // Without tweens (never started, or skipped already) nothing is written.
    void Skip() override;
    void Update() override;
    bool HasFinished() const override;

private:
    bool IsVectorTarget() const;
    void WriteVector(const glm::vec3& in_value) const;
    void WriteRotation(const glm::quat& in_value) const;

    engine::Ref<engine::SceneObject> m_transform;
    TransformStepData m_data;
    // mutable: a tween's finished query updates its loop count.
    mutable std::optional<Vector3Tween> m_vector3Tween;
    mutable std::optional<QuaternionTween> m_quaternionTween;
};

} // namespace game
