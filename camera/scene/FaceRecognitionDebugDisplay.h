#pragma once
// A developer's view of the camera ring and the landmark worker, shown in a window of the
// developer overlay (runs with --debug): one row of two marks per ring slot (the slot's place
// between the render and camera indices; whether the worker found a face in it), the face's
// measures, the indices and the worker's last result. The window also offers the debug filter
// and, on a character filter that carries a FilterCharacterCreator, its measuring operations.
// The face recognition service drives it when the scene holds one. Main thread.

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class FaceMesh;
class FaceRecognitionWorker;

class FaceRecognitionDebugDisplay final : public engine::Component {
public:
    static constexpr const char* k_debugFilter = "Filters/Debug";

    struct DebugFrame {
        glm::vec4 blip{0.0f, 0.0f, 0.0f, 1.0f};
        glm::vec4 detector{0.0f, 0.0f, 0.0f, 1.0f};
    };
    struct WorkerData {
        int32_t frame = 0;
        int32_t count = 0;
        int64_t deltaTime = 0;
    };

    static void DescribeFields(engine::FieldList<FaceRecognitionDebugDisplay>&) {}

    // Once, when the session is ready and the ring has buffers.
    void Initialize(int in_ringSize);
    bool IsInitialized() const { return !m_frames.empty(); }
    // Before the service consumes the worker's result.
    void DebugWorkers(FaceRecognitionWorker& in_worker);
    // Each running frame.
    void UpdateDisplay(const FaceMesh& in_mesh, int in_cameraIndex, int in_renderIndex, int in_renderOffset);

    const std::vector<DebugFrame>& GetFrames() const { return m_frames; }
    const std::vector<int>& GetProcessedFrames() const { return m_processedFrames; }
    const std::string& GetInfo() const { return m_info; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void DrawWindow();

    std::vector<int> m_processedFrames;  // negated when the frame had no face
    WorkerData m_workerData;
    std::vector<DebugFrame> m_frames;
    std::string m_info;
    int m_window = 0;
};

} // namespace game
