#pragma once
// The skeleton viewer scene ("--scene SkeletonViewer"): plays the skeleton below it looping,
// cross-fades between its two animations on every tap, and sends a heart up on track 1 at
// each of the dance's "hop" events. For people to look at the skeletal runtime. A scene
// component; main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/Fields.h"

#include <string>

namespace engine {

class SkeletonAnimation;

class SkeletonViewerMono final : public Component {
public:
    std::string m_firstAnimation = "idle";     // serialised
    std::string m_secondAnimation = "dance";
    std::string m_eventAnimation = "heart";    // played on track 1 at each m_eventName
    std::string m_eventName = "hop";
    float m_mixDuration = 0.35f;

    static void DescribeFields(FieldList<SkeletonViewerMono>& out_fields);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Ref<SkeletonAnimation> m_skeleton;
    int m_eventListener = 0;
    bool m_second = false;
};

} // namespace engine
