#pragma once
// FAMoviePlay: plays a movie full screen (black background, cancelled by any touch, fitted
// keeping its aspect) with the engine's movie player. A component placed beside a widget's
// controller. Main thread only.

#include "engine/core/Component.h"
#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include <string>

namespace engine {
template <class T> class FieldList;
}

namespace game {

class FAMoviePlay final : public engine::Component, public IFlowActionMono {
public:
    std::string m_moviePath;
    static void DescribeFields(engine::FieldList<FAMoviePlay>& out_fields);
    void SetMoviePath(std::string in_path) { m_moviePath = std::move(in_path); }
    // EXECUTED when the player accepted the movie, else NOT_EXECUTED.
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
