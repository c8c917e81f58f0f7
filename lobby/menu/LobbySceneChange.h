#pragma once
// The lobby's scene change that gives a due interstitial its turn first. Until the ad state
// of the publisher's services is in the tree it is the plain scene change (counted like every
// other); callers already retry it each frame until the flow service takes it.

#include "flow/FlowTypes.h"

#include <string>

namespace game {

class FlowState;

// EXECUTED once the change is on its way; NOT_EXECUTED (without a log line) while the flow
// service is busy, so a caller may ask again next frame.
FlowActionResult ChangeSceneWithAd(FlowState& in_state, const std::string& in_scene);

} // namespace game
