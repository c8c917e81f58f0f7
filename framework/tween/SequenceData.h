#pragma once
// The steps of one sequence as loaded from a packaged JSON file: {"StepsList": [{"__type":
// "TransformStepData", ...}, ...]}. A plain record; main thread only.

#include "framework/tween/SequenceStepData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class SequenceData {
public:
    std::vector<std::shared_ptr<SequenceStepData>> m_stepsList;

    // The packaged asset in_fileName; nothing (logged) when missing or unreadable.
    static std::optional<SequenceData> LoadFromFile(std::string_view in_fileName);

    static void DescribeFields(engine::FieldList<SequenceData>& out_fields);
};

} // namespace game
