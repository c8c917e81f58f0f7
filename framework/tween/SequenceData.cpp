#include "framework/tween/SequenceData.h"

#include "engine/serial/Fields.h"
#include "engine/serial/Polymorphic.h"
#include "framework/data/JsonUtils.h"

namespace game {

std::optional<SequenceData> SequenceData::LoadFromFile(std::string_view in_fileName) {
    return JsonUtils::ParseJsonFileFromAsset<SequenceData>(in_fileName);
}

void SequenceData::DescribeFields(engine::FieldList<SequenceData>& out_fields) {
    // Registered before the first read of the list, which is the first use of this mapping.
    engine::PolymorphicTypes<SequenceStepData>::Register<TransformStepData>("TransformStepData");
    out_fields.Add("StepsList", &SequenceData::m_stepsList);
}

} // namespace game
