#pragma once
// The registration point through which video locks reach the publisher's rewarded videos: the
// publisher module fills it at start-up (a World context entry). Without it, or while it has no
// video ready, a video lock cannot be opened.

#include <functional>
#include <memory>
#include <string>

namespace game {

class FlowState;

struct RewardedVideoResponder {
    // Whether a rewarded video can be shown now.
    std::function<bool()> m_isReady;
    // The state that shows the video for the lock; when it pays out it opens the lock's
    // temporary category and approves its invocation transaction.
    std::function<std::shared_ptr<FlowState>(const std::string& in_lockName, const std::string& in_itemCategory)> m_makeState;

    // Filled and ready in the current World.
    static bool IsVideoReady();
};

} // namespace game
