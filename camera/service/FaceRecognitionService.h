#pragma once
// The Selfie scene's service that turns the live camera into a face-tracked picture: it opens
// and closes the camera session, hands one frame at a time to the landmark worker, keeps a
// short time line of face measurements, delays the displayed frame by the measured detection
// latency, interpolates and smooths the face for the frame on screen, rebuilds the face mesh
// and drives the chosen filter. It also owns the video-recording path (offered only where the
// bridge supports recording). Registered by the scene director; main thread only. The worker
// is reached only through its hand-over and is never waited on.

#include "camera/mesh/FaceMesh.h"
#include "camera/service/FaceData.h"
#include "camera/worker/LandmarkDetector.h"
#include "engine/core/Ref.h"
#include "framework/core/Service.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
class World;
}

namespace game {

class FaceRecognitionDebugDisplay;
class FaceRecognitionImage;
class FlowState;
class FaceRecognitionWorker;
class IFilter;

// How the service makes its worker's detector (a World context entry; tests put a fake here).
struct FaceRecognitionDetectorSetting {
    LandmarkDetectorFactory m_factory;  // empty: the dlib detector
    std::filesystem::path m_modelFile;  // empty: FaceRecognitionWorker::ResolveModelPath
};

class FaceRecognitionService : public Service {
public:
    enum class ServiceState { INACTIVE = 0, WAITING_FOR_NATIVE = 1, RUNNING = 2, RECORDING = 3,
                              WAITING_FOR_RECORDING_END = 4, INTERLEAVING = 5 };
    static constexpr int k_initialFaceCount = 3;
    static constexpr float k_maxRecordingDuration = 6.0f;
    static constexpr int k_filterSpawnDelay = 4;
    static constexpr const char* k_filterAnalyticsEvent = "Selfie_{}_filter_duration";

    // The timed analytics event of a filter by its analytics name.
    static std::string BuildFilterAnalyticsEventName(const std::string& in_typeName);

    FaceRecognitionService();
    ~FaceRecognitionService() override;

    void StartSession();
    void StopSession(bool in_clearFilter);
    void ChangeCamera();
    // The filter template to show (none: no filter); it appears on the fourth update.
    void SetFilter(std::optional<std::string> in_path);
    // Asks for a picture in this frame's late update (only while running): the render camera
    // draws it 720 high and the image-post state shows it.
    void TakePicture();
    void StartRecording();
    void StopRecording();

    ServiceState State() const { return m_state; }
    const std::optional<std::string>& CurrentFilterPath() const { return m_currentFilterPath; }
    IFilter* CurrentFilter() const { return m_currentFilter.Get(); }
    bool IsFilterActive() const { return m_filterActive; }
    const FaceMesh* GetFaceMesh() const { return m_faceMesh.get(); }
    const std::vector<FaceData*>& GetFaceData() const { return m_faceData; }
    float GetDetectTime() const { return m_detectTime; }
    FaceRecognitionWorker* GetWorker() const { return m_worker.get(); }
    const std::string& GetRecordingFilePath() const { return m_recordingFilePathPreInterleave; }

protected:
    void OnCompleteInitialisation() override;
    void OnUnregister() override;
    void ServiceUpdate() override;
    void ServiceLateUpdate() override;
    void OnServicePause() override;
    void OnServiceResume() override;

private:
    engine::World& GetWorld() const;
    void UpdateFilterSpawn();
    void ProcessWorker();
    void InterpolateFaceData();
    void ApplyFilter();
    void UpdateRecording();
    void DeliverPicture();
    void StartInterleaving();
    void FinishedInterleaving();
    // Ends a recording that a stopped session leaves behind: its files go, its fields clear.
    void AbandonRecording();
    FaceData* PopRecord();

    ServiceState m_state = ServiceState::INACTIVE;
    bool m_shouldResumeSession = false;
    bool m_takePicture = false;
    engine::Ref<FaceRecognitionImage> m_image;  // the scene's camera image, found at initialisation
    engine::Ref<FaceRecognitionDebugDisplay> m_debugDisplay;  // the scene's, when it holds one
    float m_detectTime = 10.0f;
    int m_lastProcessedFrame = -1;
    std::unique_ptr<FaceRecognitionWorker> m_worker;
    std::unique_ptr<FaceMesh> m_faceMesh;
    FaceData m_interpolatedFaceData;
    std::unique_ptr<FaceData> m_previousFaceData;
    std::vector<FaceData*> m_faceData;                    // by frame, oldest first
    std::vector<std::unique_ptr<FaceData>> m_faceRecords;  // owns every record
    std::vector<FaceData*> m_faceDataStack;
    engine::Ref<IFilter> m_currentFilter;
    std::optional<std::string> m_currentFilterPath;
    int m_filterSpawnDelay = 0;
    bool m_filterActive = false;
    int m_recordingFrame = 0;
    float m_recordingStartTime = 0.0f;
    int m_recordingIndexOfRender = 0;
    std::shared_ptr<engine::Texture> m_recordingTexture;
    std::string m_recordingFilePathPreInterleave;
    std::string m_recordingFilePathPostInterleave;
    std::string m_recordingAudioFilePath;
};

} // namespace game
