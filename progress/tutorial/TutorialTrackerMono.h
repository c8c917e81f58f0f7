#pragma once
// A named point that tutorials may anchor their bubble to or lead the pointer along: it registers
// its position with the scene's TutorialService once the scene director is ready, and may link to
// the next point of a path. Placed beside a widget's interaction controller it is also a flow
// action that sends its name as a tutorial message when pressed. A scene component; menus rename
// their buttons' trackers as they fill them. Main thread only.

#include "flow/IFlowAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace game {

class FlowState;

class TutorialTrackerMono final : public engine::Component, public IFlowActionMono {
public:
    std::string TrackerName;                    // serialised
    engine::Ref<TutorialTrackerMono> NextLink;  // serialised: the next point of a path, or none
    bool TrackPosition = true;                  // serialised
    bool SendTutorialMessage = false;           // serialised

    static void DescribeFields(engine::FieldList<TutorialTrackerMono>& out_fields);

    // Registers once (when the position is tracked, the name set and the scene has a service).
    void Init();
    void Uninit();
    void RenameTracker(const std::string& in_newName);
    bool IsInitialized() const { return m_initialized; }
    // World position without depth.
    glm::vec2 GetPosition() const;
    // The point in the scene's world under the tracker, for what the cameras draw (the pointer):
    // a tracker on a screen-overlay canvas, whose world is screen pixels, is taken through the
    // main camera onto the plane z = 0; any other is its position. Without a camera: its position.
    glm::vec2 GetScenePoint() const;

    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnFirstFrame() override { TryInit(); }
    void OnFrame() override { TryInit(); }

private:
    void TryInit();

    bool m_initialized = false;
};

// Sends one message to the tutorials.
class FATutorialTrackerStatic {
public:
    static FlowActionResult Execute(FlowState& in_currentState, std::string_view in_message);
};

} // namespace game
