/*
 * Enters a named scene point in the TutorialService's tracker table, takes it out again, and hands
 * the same name to TutorialBank when run as a flow action. OnFirstFrame and OnFrame both go
 * through TryInit, which waits for the scene director and then calls Init. m_initialized pairs
 * Init with Uninit, so a repeated call of either returns at once.
 */
#include "progress/tutorial/TutorialTrackerMono.h"

#include "progress/tutorial/TutorialBank.h"
#include "progress/tutorial/TutorialService.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Canvas.h"
#include "framework/core/LocalDirector.h"

#include <cmath>

namespace game {
namespace {

TutorialService* FindTutorialService() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<TutorialService>() : nullptr;
}

} // namespace

void TutorialTrackerMono::DescribeFields(engine::FieldList<TutorialTrackerMono>& out_fields) {
    out_fields.Add("TrackerName", &TutorialTrackerMono::TrackerName)
        .Add("NextLink", &TutorialTrackerMono::NextLink)
        .Add("TrackPosition", &TutorialTrackerMono::TrackPosition)
        .Add("SendTutorialMessage", &TutorialTrackerMono::SendTutorialMessage);
}

// Polled by frame because the director may become ready only after this component's first frame;
// once m_initialized is set a call costs one test.
void TutorialTrackerMono::TryInit() {
    if (m_initialized) return;
    LocalDirector* director = LocalDirector::GetInstance();
    if (director != nullptr && director->IsReady()) Init();
}

void TutorialTrackerMono::Init() {
    if (m_initialized) return;
    if (TutorialService* service = TrackPosition && !TrackerName.empty() ? FindTutorialService() : nullptr) {
        service->AddPositionTracker(*this, TrackerName);
    }
    // Set even when nothing was registered, because the position is not tracked, the name is empty
    // or no service was found. A tracker that starts nameless therefore enters the table through
    // RenameTracker, not through later frames.
    m_initialized = true;
}

// Looks at TrackPosition and TrackerName as they are now, so both must still hold what Init saw
// for the right entry to be removed.
void TutorialTrackerMono::Uninit() {
    if (!m_initialized) return;
    if (TutorialService* service = TrackPosition && !TrackerName.empty() ? FindTutorialService() : nullptr) {
        service->RemovePositionTracker(TrackerName);
    }
    m_initialized = false;
}

void TutorialTrackerMono::RenameTracker(const std::string& in_newName) {
    // The old entry has to go while TrackerName still holds the old name, since
    // RemovePositionTracker finds it by that name.
    Uninit();
    TrackerName = in_newName;
    Init();
}

glm::vec2 TutorialTrackerMono::GetPosition() const { return glm::vec2(GetObject().GetTransform().GetPosition()); }

glm::vec2 TutorialTrackerMono::GetScenePoint() const {
    const glm::vec2 position = GetPosition();
    engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
    if (canvas == nullptr || !canvas->GetRootCanvas().IsScreenOverlay()) return position;
    const engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return position;
    glm::vec3 origin, direction;
    camera->ScreenPointToRay(position, origin, direction);
    // Distance along the ray to z = 0: an origin at z = -10 with direction z 0.5 gives 20, and -10
    // + 0.5 * 20 = 0. A ray almost parallel to the plane would divide by nearly zero, so the ray's
    // origin is used instead.
    const float along = std::abs(direction.z) > 1e-6f ? -origin.z / direction.z : 0.0f;
    return glm::vec2(origin + direction * along);
}

FlowActionResult TutorialTrackerMono::Execute(FlowState& in_state) {
    return SendTutorialMessage ? FATutorialTrackerStatic::Execute(in_state, TrackerName) : FlowActionResult::NO_ACTION;
}

FlowActionResult FATutorialTrackerStatic::Execute(FlowState& /*in_currentState*/, std::string_view in_message) {
    // EXECUTED is returned whether or not a tutorial reacts to the message.
    TutorialBank::GetInstance().ProcessMessage(in_message);
    return FlowActionResult::EXECUTED;
}

} // namespace game
