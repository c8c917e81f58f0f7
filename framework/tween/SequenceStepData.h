#pragma once
// Plain descriptions of sequence steps, loaded from packaged JSON (each record object names its
// concrete type under "__type") or recorded from a scene object. Held through
// std::shared_ptr<SequenceStepData>; copied freely; main thread only.

#include "engine/serial/EnumNames.h"
#include "engine/serial/FieldsFwd.h"
#include "framework/core/TimeChannel.h"
#include "framework/tween/EasingCurves.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace engine { class Transform; }

namespace game {

class SequenceStepData {
public:
    enum class StepType { NONE = -1, TRANSFORM = 0, COUNT = 1 };
    enum class StepStartMode { NONE = -1, AFTER_PREVIOUS = 0, WITH_PREVIOUS = 1, COUNT = 2 };

    virtual ~SequenceStepData() = 0;

    StepType m_type = StepType::NONE;
    StepStartMode m_startMode = StepStartMode::NONE;

    static void DescribeFields(engine::FieldList<SequenceStepData>& out_fields);

protected:
    SequenceStepData() = default;
    SequenceStepData(StepType in_type, StepStartMode in_startMode) : m_type(in_type), m_startMode(in_startMode) {}
};

// A tween of one position, rotation or scale of the object at m_namePath under a root.
class TransformStepData final : public SequenceStepData {
public:
    enum class Target {
        NONE = -1,
        POSITION_LOCAL = 0,
        POSITION_ABSOLUTE = 1,
        ROTATION_LOCAL = 2,
        ROTATION_ABSOLUTE = 3,
        SCALE = 4,
        COUNT = 5,
    };

    TransformStepData() : SequenceStepData(StepType::TRANSFORM, StepStartMode::AFTER_PREVIOUS) {}

    // Records the target as a path of names from in_root down to it ("Root/Arm/Hand") and its
    // sibling index; nothing when either is missing.
    void SetTransform(const engine::Transform* in_transform, const engine::Transform* in_root);

    std::string m_namePath;
    int m_siblingIndex = 0;
    Target m_transformTarget = Target::NONE;
    TimeChannel m_timeChannel = TimeChannel::GAME;
    bool m_hasStartValue = false;
    bool m_startAsOffset = false;
    bool m_endAsOffset = false;
    glm::vec3 m_startVectorValue{0.0f};
    glm::vec3 m_endVectorValue{0.0f};
    glm::quat m_startQuatValue{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_endQuatValue{1.0f, 0.0f, 0.0f, 0.0f};
    EasingType m_easingType = EasingType::COUNT;
    EasingOption m_easingOption = EasingOption::COUNT;
    float m_duration = 0.0f;
    int m_iterationsCount = 0;  // 0 or less: endless

    static void DescribeFields(engine::FieldList<TransformStepData>& out_fields);
};

} // namespace game

ENGINE_ENUM_NAMES(game::SequenceStepData::StepType, NONE, TRANSFORM);
ENGINE_ENUM_NAMES(game::SequenceStepData::StepStartMode, NONE, AFTER_PREVIOUS, WITH_PREVIOUS);
ENGINE_ENUM_NAMES(game::TransformStepData::Target, NONE, POSITION_LOCAL, POSITION_ABSOLUTE, ROTATION_LOCAL, ROTATION_ABSOLUTE,
                  SCALE);
