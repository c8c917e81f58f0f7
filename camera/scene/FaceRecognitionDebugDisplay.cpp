/*
 * Shows the ring of camera frame buffers as pairs of coloured squares, with face and worker
 * figures below. Initialize sets the ring size, and UpdateDisplay does nothing before that.
 * DebugWorkers collects finished detector results, UpdateDisplay turns them and the two frame
 * indexes into colours and text, and DrawWindow, called by the debug overlay, paints what was left
 * there. The window's buttons act on the recognition service and its current filter.
 */
#include "camera/scene/FaceRecognitionDebugDisplay.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterCharacterCreator.h"
#include "camera/filters/IFilter.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/service/FaceRecognitionService.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugOverlay.h"
#include "framework/core/LocalDirector.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace game {

namespace {

// Blue marks the camera's slot, red the displayed one, grey those between them and black the rest.
// In the detector square, green stands for a run that found a face and yellow for one that did
// not.
constexpr glm::vec4 k_black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 k_blue{0.2f, 0.4f, 1.0f, 1.0f};
constexpr glm::vec4 k_red{1.0f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 k_grey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr glm::vec4 k_green{0.2f, 0.9f, 0.3f, 1.0f};
constexpr glm::vec4 k_yellow{1.0f, 0.9f, 0.2f, 1.0f};

// The remainder of a negative number is negative in C++, so the size is added once more: -1 in a
// ring of 10 gives 9. The size must be above 0.
int Wrap(int in_index, int in_size) { return ((in_index % in_size) + in_size) % in_size; }

// Whether slot lies in the cyclic range from in_from to in_to.
bool InCyclicRange(int in_slot, int in_from, int in_to) {
    // A range may run over the end of the ring: from 8 to 2 in a ring of 10 it takes in 8, 9, 0, 1
    // and 2.
    return in_from <= in_to ? in_slot >= in_from && in_slot <= in_to : in_slot >= in_from || in_slot <= in_to;
}

} // namespace

void FaceRecognitionDebugDisplay::OnCreate() {
    // The overlay's callback holds a plain this, so OnDestroyed has to remove the window before
    // the component goes.
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current()) m_window = overlay->AddWindow([this] { DrawWindow(); });
}

void FaceRecognitionDebugDisplay::OnDestroyed() {
    // The overlay is looked up afresh because it may be gone by now; a window id of 0 means that
    // none was added.
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current(); overlay != nullptr && m_window != 0) overlay->RemoveWindow(m_window);
    m_window = 0;
}

void FaceRecognitionDebugDisplay::Initialize(int in_ringSize) {
    // A size of 0 or less is refused because Wrap divides by it.
    if (IsInitialized() || in_ringSize <= 0) return;
    m_frames.assign(static_cast<std::size_t>(in_ringSize), DebugFrame{});
    m_processedFrames.clear();
    m_workerData = {};
}

void FaceRecognitionDebugDisplay::DebugWorkers(FaceRecognitionWorker& in_worker) {
    // Results are read only from a living worker that is not running, so a run still in progress
    // is not sampled.
    if (!in_worker.IsAlive() || in_worker.IsRunning()) return;
    const FaceRecognitionWorker::ResultData& result = in_worker.Results();
    if (result.frame < 0) return;
    // The sign carries the outcome: frame 57 is stored as 57 with a face and as -57 without.
    // UpdateDisplay takes the absolute value to get the frame back.
    m_processedFrames.push_back(result.count > 0 ? result.frame : -result.frame);
    m_workerData = {result.frame, result.count, result.deltaTime};
}

void FaceRecognitionDebugDisplay::UpdateDisplay(const FaceMesh& in_mesh, int in_cameraIndex, int in_renderIndex, int in_renderOffset) {
    if (!IsInitialized()) return;
    const int size = static_cast<int>(m_frames.size());
    const int c = Wrap(in_cameraIndex, size);
    const int r = Wrap(in_renderIndex, size);
    for (int slot = 0; slot < size; ++slot) {
        glm::vec4 colour = k_black;
        // With the displayed slot 8 and the camera slot 1 in a ring of 10, 8 is red, 9 and 0 are
        // grey and 1 is blue. Blue is tested first, so it wins when both indexes share a slot.
        if (InCyclicRange(slot, r, c)) colour = slot == c ? k_blue : slot == r ? k_red : k_grey;
        m_frames[static_cast<std::size_t>(slot)] = {colour, colour};
    }
    // Only the frames from the last one before the displayed frame on matter.
    auto last = std::find_if(m_processedFrames.rbegin(), m_processedFrames.rend(),
                             [in_renderIndex](int in_frame) { return std::abs(in_frame) < in_renderIndex; });
    // base() of a reverse iterator points one past the found entry, hence the std::prev, which
    // keeps that entry itself. With 5, 7, -9, 12 and displayed frame 10, the search stops at -9; 5
    // and 7 go, -9 and 12 stay. If no entry is earlier than the displayed frame, nothing is
    // erased.
    if (last != m_processedFrames.rend()) m_processedFrames.erase(m_processedFrames.begin(), std::prev(last.base()));
    for (int frame : m_processedFrames) {
        m_frames[static_cast<std::size_t>(Wrap(std::abs(frame), size))].detector = frame > 0 ? k_green : k_yellow;
    }
    m_info.clear();
    // Face figures appear only when the mesh was built for the displayed frame; otherwise they
    // would describe another picture.
    if (in_mesh.Frame() == in_renderIndex) {
        const FaceInfo info = FaceInfo::FromMesh(in_mesh);
        fmt::format_to(std::back_inserter(m_info), "Width = {:.0f}, Height = {:.0f}\n", info.width, info.height);
        fmt::format_to(std::back_inserter(m_info), "Roll = {:.1f}, Yaw = {:.1f}, MouthOpen = {}\n", info.rollAngle, info.yawAngle, info.isMouthOpen);
    }
    fmt::format_to(std::back_inserter(m_info), "Camera = {}, Render = {}\n", c, r);
    // One is taken off for the entry kept from before the displayed frame, and max covers an empty
    // list. The offset uses the unwrapped indexes, so it does not jump at the ring's end: camera
    // 21 and render 18 give 3, though their slots in a ring of 10 are 1 and 8.
    fmt::format_to(std::back_inserter(m_info), "Processed = {}, R.Offset = {} ({})\n", std::max(0, static_cast<int>(m_processedFrames.size()) - 1),
                          in_cameraIndex - in_renderIndex, in_renderOffset);
    fmt::format_to(std::back_inserter(m_info), "Worker[0]: frame = {}, count = {}, deltaTime {}ms\n", m_workerData.frame, m_workerData.count,
                          m_workerData.deltaTime);
}

void FaceRecognitionDebugDisplay::DrawWindow() {
    // FirstUseEver applies place and size only while ImGui has none stored for this window, so a
    // user's own layout is kept.
    ImGui::SetNextWindowPos(ImVec2(10, 70), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 230), ImGuiCond_FirstUseEver);
    ImGui::Begin("Selfie camera");
    for (const DebugFrame& frame : m_frames) {
        ImGui::ColorButton("##blip", ImVec4(frame.blip.r, frame.blip.g, frame.blip.b, 1.0f), ImGuiColorEditFlags_NoTooltip, ImVec2(14, 14));
        ImGui::SameLine(0.0f, 2.0f);
        ImGui::ColorButton("##detector", ImVec4(frame.detector.r, frame.detector.g, frame.detector.b, 1.0f),
                           ImGuiColorEditFlags_NoTooltip, ImVec2(14, 14));
        ImGui::SameLine(0.0f, 6.0f);
    }
    ImGui::NewLine();
    ImGui::TextUnformatted(m_info.c_str());
    LocalDirector* director = LocalDirector::GetInstance();
    FaceRecognitionService* service = director != nullptr ? director->GetService<FaceRecognitionService>() : nullptr;
    if (service != nullptr && ImGui::Button("Debug filter")) service->SetFilter(std::string(k_debugFilter));
    // Director, service, filter and creator may each be missing, so each step passes null on, and
    // the two part buttons show only when the whole chain is there.
    IFilter* filter = service != nullptr ? service->CurrentFilter() : nullptr;
    auto* creator = filter != nullptr ? filter->GetObject().GetComponent<FilterCharacterCreator>() : nullptr;
    if (creator != nullptr) {
        if (ImGui::Button("Measure parts")) creator->Create();
        ImGui::SameLine();
        if (ImGui::Button("Place parts")) creator->Apply();
    }
    // ImGui wants an End for each Begin, whatever Begin returned, so this function must not return
    // early in between.
    ImGui::End();
}

} // namespace game
