/*
 * Runs the camera session as a state machine and carries camera frames from detection to the
 * filter drawn over them. In a running frame a finished worker result becomes a measurement, the
 * measurements are interpolated to the frame being rendered, the smoothed result shapes the face
 * mesh, and the filter draws with that mesh. Rendering is held behind the camera by an offset that
 * follows the detection time, so that measurements can arrive on both sides of the rendered frame.
 * Pictures and video frames are captured in the late update.
 */
#include "camera/service/FaceRecognitionService.h"

#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/feed/FSRadadazadurCreateVideoPost.h"
#include "camera/feed/Radadazadur.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/filters/IFilter.h"
#include "camera/native/FaceRecognitionNative.h"
#include "camera/render/RenderCamera.h"
#include "camera/scene/FaceRecognitionDebugDisplay.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "flow/FlowService.h"
#include "framework/core/Director.h"
#include "framework/core/GlobalDirector.h"
#include "framework/media/AudioService.h"
#include "progress/activity/ActivityPublisherHooks.h"
#include "progress/banks/RewardBank.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace game {

namespace {

using State = FaceRecognitionService::ServiceState;

void DeleteFile(const std::string& in_path) {
    if (in_path.empty()) return;
    std::error_code error;
    // The overload with an error code does not throw when the file is missing or cannot be
    // removed.
    std::filesystem::remove(in_path, error);
}

} // namespace

FaceRecognitionService::FaceRecognitionService() {
    m_faceData.reserve(k_initialFaceCount);
    m_faceDataStack.reserve(k_initialFaceCount);
}

FaceRecognitionService::~FaceRecognitionService() = default;

engine::World& FaceRecognitionService::GetWorld() const { return m_ownerDirector->GetWorld(); }

// --- Life cycle

void FaceRecognitionService::OnCompleteInitialisation() {
    // A starting value in frames, which ProcessWorker moves towards the measured delay.
    m_detectTime = 10.0f;
    m_lastProcessedFrame = -1;
    // The world's context may supply another model file or detector; each falls back to its
    // default on its own.
    const auto* setting = GetWorld().GetContext().Find<FaceRecognitionDetectorSetting>();
    const std::filesystem::path model = setting != nullptr && !setting->m_modelFile.empty()
                                            ? setting->m_modelFile
                                            : FaceRecognitionWorker::ResolveModelPath();
    const LandmarkDetectorFactory factory =
        setting != nullptr && setting->m_factory ? setting->m_factory : LandmarkDetectorFactory(MakeDlibLandmarkDetector);
    m_worker = std::make_unique<FaceRecognitionWorker>(FaceRecognitionNative::GetPlugin(), model, factory);
    m_faceMesh = std::make_unique<FaceMesh>();
    // The records are owned by m_faceRecords until OnUnregister. The free stack and m_faceData
    // hold only plain pointers to them.
    for (int i = 0; i < k_initialFaceCount; ++i) {
        m_faceRecords.push_back(std::make_unique<FaceData>());
        m_faceDataStack.push_back(m_faceRecords.back().get());
    }
    m_image = GetWorld().FindComponent<FaceRecognitionImage>();
    m_debugDisplay = GetWorld().FindComponent<FaceRecognitionDebugDisplay>(true);
    // Without the camera permission this returns at once, and a later call from the flow state or
    // the help panel opens the camera.
    StartSession();
}

void FaceRecognitionService::OnUnregister() {
    StopSession(true);
    if (m_worker != nullptr) m_worker->Stop();
    m_worker.reset();
    if (m_faceMesh != nullptr) m_faceMesh->Destroy();
    // The lists of plain pointers are emptied before the records they point to are freed.
    m_faceData.clear();
    m_faceDataStack.clear();
    m_faceRecords.clear();
}

void FaceRecognitionService::OnServicePause() {
    // Read before StopSession, which sets the state to INACTIVE. A session that was off before the
    // pause stays off on resume.
    m_shouldResumeSession = m_state != State::INACTIVE;
    StopSession(false);
}

void FaceRecognitionService::OnServiceResume() {
    if (!m_shouldResumeSession) return;
    m_shouldResumeSession = false;
    StartSession();
}

// --- Session

void FaceRecognitionService::StartSession() {
    // The flow state, the help panel and the resume step may all call this; calls after the first
    // change nothing while a session is open.
    if (m_state != State::INACTIVE) return;
    if (FaceRecognitionNative::AuthorizationStatus() !=
        FaceRecognitionNative::AVAuthorizationStatus::AVAuthorizationStatusAuthorized) {
        return;
    }
    // The session only counts as running once ServiceUpdate has seen IsReady.
    m_state = State::WAITING_FOR_NATIVE;
    FaceRecognitionNative::StartSession();
}

// Closing the session and dropping the filter are separate steps: the filter part also runs when
// the session is already inactive.
void FaceRecognitionService::StopSession(bool in_clearFilter) {
    if (m_state != State::INACTIVE) {
        // Must come before the state is set to INACTIVE. AbandonRecording decides by the state and
        // would otherwise leave the files and the native recording behind.
        AbandonRecording();
        if (m_recordingTexture != nullptr) m_recordingTexture->Destroy();
        m_recordingTexture.reset();
        m_state = State::INACTIVE;
        FaceRecognitionNative::StopSession();
    }
    if (in_clearFilter) {
        if (FaceRecognitionImage* image = m_image.Get()) image->ClearImage();
        SetFilter(std::nullopt);
    } else if (IFilter* filter = m_currentFilter.Get(); filter != nullptr && m_filterActive) {
        // The filter object stays. ApplyFilter activates it again when the mesh next matches the
        // rendered frame.
        filter->Deactivate();
        m_filterActive = false;
    }
}

// Ignored while a session is starting, a video is recorded or a video is being finished, so the
// switch cannot cut a recording. On an inactive service it only starts the session and switches
// nothing.
void FaceRecognitionService::ChangeCamera() {
    if (m_state == State::RUNNING) {
        StopSession(false);
        FaceRecognitionNative::ChangeCamera();
        StartSession();
    } else if (m_state == State::INACTIVE) {
        StartSession();
    }
}

// --- Frame update

void FaceRecognitionService::ServiceUpdate() {
    switch (m_state) {
    case State::WAITING_FOR_NATIVE:
        if (FaceRecognitionNative::IsReady()) {
            // An index kept from the session before would hold back detection until the new
            // session's camera index had passed it.
            m_lastProcessedFrame = -1;
            if (FaceRecognitionImage* image = m_image.Get()) image->SetImage(FaceRecognitionNative::SessionTexture());
            if (IFilter* filter = m_currentFilter.Get()) filter->Refresh();
            if (FaceRecognitionDebugDisplay* display = m_debugDisplay.Get()) {
                // The ring's size is read here, after IsReady, and not when the session is
                // started.
                display->Initialize(FaceRecognitionNative::SessionData().pixelBufferCount);
            }
            m_state = State::RUNNING;
        }
        break;
    case State::RUNNING:
    case State::RECORDING:
        // The order carries the data: a result collected by ProcessWorker is used by the
        // interpolation in the same frame, and ApplyFilter needs the mesh which that step has
        // shaped.
        UpdateFilterSpawn();
        ProcessWorker();
        InterpolateFaceData();
        ApplyFilter();
        if (FaceRecognitionDebugDisplay* display = m_debugDisplay.Get()) {
            display->UpdateDisplay(*m_faceMesh, FaceRecognitionNative::GetIndexOfCamera(), FaceRecognitionNative::GetIndexOfRender(),
                                   FaceRecognitionNative::SessionData().renderOffset);
        }
        FaceRecognitionNative::UpdateFrame();
        break;
    case State::WAITING_FOR_RECORDING_END:
        if (FaceRecognitionNative::HasRecordingFinished()) StartInterleaving();
        break;
    case State::INTERLEAVING:
        if (FaceRecognitionNative::HasInterleavingFinished()) FinishedInterleaving();
        break;
    case State::INACTIVE:
        break;
    }
}

// Captures after ServiceUpdate has drawn the filter, so that the picture or video frame contains
// it in its current place.
void FaceRecognitionService::ServiceLateUpdate() {
    if (m_state == State::RUNNING && m_takePicture) DeliverPicture();
    if (m_state == State::RECORDING) UpdateRecording();
}

// --- Picture

void FaceRecognitionService::TakePicture() {
    if (m_state != State::RUNNING) return;
    // Only notes the request; ServiceLateUpdate renders the picture.
    m_takePicture = true;
    if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->Play2DSound("UI_PhotoShutter");
    const IFilter* filter = m_currentFilter.Get();
    const std::string name = filter != nullptr ? filter->GetObject().GetName() : "None";
    if (const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find(); hooks != nullptr && hooks->m_logEventPair) {
        hooks->m_logEventPair("Selfie_Filters", "Filter_Used", name);
        hooks->m_logEventPair("camera_used", "Filter", name);
    }
    RewardBank::GetInstance().AddScore("Selfie_PHOTO", 1.0f, false);
}

void FaceRecognitionService::DeliverPicture() {
    // Cleared before the checks, so a request that fails one of them is not tried again on the
    // next frame.
    m_takePicture = false;
    FlowService* flow = m_ownerDirector->GetService<FlowService>();
    RenderCamera* camera = RenderCamera::Instance(GetWorld());
    const FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
    if (flow == nullptr || camera == nullptr) {
        engine::Log::Warning("FaceRecognitionService::DeliverPicture", "no flow service or render camera; no picture");
        return;
    }
    if (!flow->IsReadyForStateChange()) return;  // the flow is busy: the request is dropped
    flow->PushState(std::make_shared<FSRadadazadurCreateImagePost>(FSRadadazadurCreateImagePost::ImageType::Selfie,
                                                                   camera->RenderScreen720Instant(data.width, data.height)));
}

// Takes a free record or adds one to the pool when all are in use. A reused record still holds its
// old values, so the caller has to fill in every field.
FaceData* FaceRecognitionService::PopRecord() {
    if (m_faceDataStack.empty()) {
        m_faceRecords.push_back(std::make_unique<FaceData>());
        return m_faceRecords.back().get();
    }
    FaceData* record = m_faceDataStack.back();
    m_faceDataStack.pop_back();
    return record;
}

// Takes in a finished result first and only then hands over the next frame, so one detection at
// most is under way.
void FaceRecognitionService::ProcessWorker() {
    if (m_worker == nullptr) return;
    const int camera = FaceRecognitionNative::GetIndexOfCamera();
    FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
    if (FaceRecognitionDebugDisplay* display = m_debugDisplay.Get()) display->DebugWorkers(*m_worker);
    if (!m_worker->IsRunning()) {
        FaceRecognitionWorker::ResultData& result = m_worker->Results();
        // A frame of -1 marks a result as consumed. It is set below, so that the same result is
        // not added twice.
        if (result.frame >= 0) {
            // A running average of the delay in frames, in which each result counts for a tenth:
            // from 10, a delay of 4 gives 10 + 0.1 * (4 - 10) = 9.4.
            m_detectTime += 0.1f * (static_cast<float>(camera - result.frame) - m_detectTime);
            // An average of 9.4 gives ceil(19.8) = 20. A frame may have to wait for one detection
            // to end before the next one starts, and that one takes as long again, hence the
            // factor of two.
            const int offset = static_cast<int>(std::ceil(2.0f * m_detectTime + 1.0f));
            // With 8 buffers the offset stays within 1 to 7. The inner max keeps the upper bound
            // from falling below 1, which std::clamp requires.
            FaceRecognitionNative::SetRenderOffset(std::clamp(offset, 1, std::max(1, data.pixelBufferCount - 1)));
            if (result.count > 0) {
                // One face: that one. Several: the largest at the start, else the one nearest
                // to the newest measurement (the first on ties).
                auto score = [this, &result](int in_index) {
                    const FaceRectangle& face = result.faces[in_index];
                    // Size is taken as the squared diagonal: 150 by 50 gives 25000 and beats 100
                    // by 100 with 20000, although its area is smaller.
                    if (m_faceData.empty()) return face.width * face.width + face.height * face.height;
                    const FaceRectangle& last = m_faceData.back()->rect;
                    const float dx = (face.x + face.width / 2) - (last.x + last.width / 2);
                    const float dy = (face.y + face.height / 2) - (last.y + last.height / 2);
                    // The squared distance between the centres is negated, so that a higher score
                    // means a nearer face.
                    return -(dx * dx + dy * dy);
                };
                int chosen = 0;
                for (int i = 1; i < result.count; ++i) {
                    if (score(i) > score(chosen)) chosen = i;
                }
                FaceData* record = PopRecord();
                record->frame = result.frame;
                record->rect = result.faces[chosen];
                record->points = result.points[chosen];
                // The last average serves as the line between dark and bright, so the split
                // follows the lighting; 0.5 stands in before the first measurement.
                const float split = m_faceData.empty() ? 0.5f : m_faceData.back()->averageLuminace;
                // Has to happen before Process below gives the worker a new frame, as it reads the
                // pixels that belong to this result.
                record->CalculateFaceLuminance(m_worker->PixelBuffer(), m_worker->GetWidth(), m_worker->GetHeight(), split);
                m_faceData.push_back(record);
            }
            result.frame = -1;
        }
    }
    // Detection runs only while a filter is shown.
    if (m_worker->IsAlive() && !m_worker->IsRunning() && m_lastProcessedFrame < camera && m_currentFilter.Get() != nullptr) {
        // Remembering the index keeps one camera frame from being detected twice.
        m_lastProcessedFrame = camera;
        m_worker->Process(camera, data);
    }
}

void FaceRecognitionService::InterpolateFaceData() {
    const int render = FaceRecognitionNative::GetIndexOfRender();
    int index = -1;
    for (int i = 0; i < static_cast<int>(m_faceData.size()); ++i) {
        // Ends on the last measurement that is not later than the rendered frame. The list is in
        // frame order, so the entry after it lies ahead of that frame.
        if (m_faceData[i]->frame <= render) index = i;
    }
    // No measurement has been reached yet. The mesh keeps its old frame number, from which
    // ApplyFilter sees its age.
    if (index < 0) return;
    const FaceData& current = *m_faceData[index];
    bool made = true;
    if (index + 1 < static_cast<int>(m_faceData.size())) {
        const FaceData& next = *m_faceData[index + 1];
        // Frames only grow, so two measurements never share one and the step is never zero.
        const float t = static_cast<float>(render - current.frame) / static_cast<float>(next.frame - current.frame);
        // With measurements at frames 10 and 14 and frame 11 being rendered, t is 0.25.
        m_interpolatedFaceData.Lerp(current, next, t);
    } else if (current.frame == render) {
        m_interpolatedFaceData.CopyFrom(current);
    } else {
        // The newest measurement is older than the rendered frame. Nothing is extrapolated, so the
        // mesh stays as it was and ages.
        made = false;
    }
    if (made) {
        m_interpolatedFaceData.frame = render;
        const FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
        if (m_previousFaceData == nullptr) {
            // The first face is taken unsmoothed, as there is nothing to follow yet.
            m_previousFaceData = std::make_unique<FaceData>(m_interpolatedFaceData);
        } else {
            // The threshold grows with the image: a width of 640 gives 192 pixels, the move from
            // which the smoothing follows fastest.
            LowPass(m_interpolatedFaceData, *m_previousFaceData, 0.3f * static_cast<float>(data.width));
        }
        m_interpolatedFaceData.CopyFrom(*m_previousFaceData);
        m_faceMesh->UpdateMesh(render, m_interpolatedFaceData, static_cast<float>(data.width),
                               static_cast<float>(data.height));
    }
    // Only the measurements before the current one go back to the pool. The current one may still
    // be the start of the next interpolation, and ProcessWorker compares new faces and brightness
    // with the newest entry, so the list must not be emptied here.
    for (int i = 0; i < index; ++i) m_faceDataStack.push_back(m_faceData[i]);
    m_faceData.erase(m_faceData.begin(), m_faceData.begin() + index);
}

void FaceRecognitionService::ApplyFilter() {
    IFilter* filter = m_currentFilter.Get();
    if (filter == nullptr) return;
    // Face-mesh coordinates onto the displayed image, one unit nearer the viewer.
    const FaceRecognitionImage* image = m_image.Get();
    // The shift is the right-hand factor, so it applies first, along the image's own z axis.
    const glm::mat4 matrix = (image != nullptr ? image->GetTransform().GetLocalToWorldMatrix() : glm::mat4(1.0f)) *
                             glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    const int render = FaceRecognitionNative::GetIndexOfRender();
    if (!m_filterActive) {
        // The filter appears only with a mesh made for exactly this frame, not on an outdated face
        // position.
        if (m_faceMesh->Frame() != render) return;
        filter->Activate();
        m_filterActive = true;
    } else if (render - m_faceMesh->Frame() > 5) {
        // The face counts as lost after more than five frames without a new mesh. With the mesh at
        // frame 100 the filter still draws at 105, which bridges short gaps, and is hidden at 106.
        filter->Deactivate();
        m_filterActive = false;
        return;
    }
    filter->Render(*m_faceMesh, matrix);
}

// --- Filters

std::string FaceRecognitionService::BuildFilterAnalyticsEventName(const std::string& in_typeName) {
    // The pattern is checked at run time, so a malformed one throws here instead of failing the
    // build.
    return fmt::format(fmt::runtime(k_filterAnalyticsEvent), in_typeName);
}

// Removes the current filter at once but leaves the new one to UpdateFilterSpawn, so an empty path
// simply clears the filter.
void FaceRecognitionService::SetFilter(std::optional<std::string> in_path) {
    if (IFilter* filter = m_currentFilter.Get()) {
        if (const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find(); hooks != nullptr && hooks->m_endTimedEvent) {
            // The event's name comes from the filter, so it has to be ended before the object is
            // destroyed.
            hooks->m_endTimedEvent(BuildFilterAnalyticsEventName(filter->GetAnalyticsTypeName()));
        }
        filter->Deactivate();
        m_filterActive = false;
        filter->Kill();
        GetWorld().Destroy(filter->GetObject());
        m_currentFilter = {};
        m_currentFilterPath.reset();
    }
    m_currentFilterPath = std::move(in_path);
    // Each call restarts the countdown, so of several quick changes only the last path is spawned.
    m_filterSpawnDelay = k_filterSpawnDelay;
}

void FaceRecognitionService::UpdateFilterSpawn() {
    if (m_filterSpawnDelay <= 0) return;
    // The spawn falls on the one call that brings the count to 0: a count of 3 spawns on the third
    // call. After that nothing is pending until SetFilter is called again, so a bad path is not
    // retried.
    if (--m_filterSpawnDelay > 0) return;
    if (!m_currentFilterPath || m_currentFilterPath->empty() || m_currentFilter.Get() != nullptr) return;
    engine::SceneObject* object = GetWorld().Instantiate(*m_currentFilterPath);
    IFilter* filter = object != nullptr ? object->GetComponent<IFilter>() : nullptr;
    if (filter == nullptr) {
        engine::Log::Warning("FaceRecognitionService::UpdateFilterSpawn", "'{}' is no filter template; no filter is shown",
                             *m_currentFilterPath);
        if (object != nullptr) GetWorld().Destroy(*object);
        return;
    }
    m_currentFilter = engine::Ref<IFilter>(filter);
    filter->Initialize();
    // Activation is left to ApplyFilter, which waits for a matching mesh.
    m_filterActive = false;
    if (const ActivityPublisherHooks* hooks = ActivityPublisherHooks::Find(); hooks != nullptr && hooks->m_startTimedEvent) {
        hooks->m_startTimedEvent(BuildFilterAnalyticsEventName(filter->GetAnalyticsTypeName()));
    }
}

// --- Video recording

void FaceRecognitionService::StartRecording() {
    if (m_state != State::RUNNING) return;
    const FaceRecognitionNative::Data& data = FaceRecognitionNative::SessionData();
    if (data.height <= 0) return;
    const std::optional<std::string> encoderPath = Radadazadur::GenerateFilePath(".mp4");
    if (!encoderPath) return;
    // The final file must differ from the encoder's: claim the first name until the second is made.
    std::optional<std::string> finalPath;
    {
        std::error_code error;
        std::filesystem::path claim(*encoderPath);
        if (FILE* file = std::fopen(claim.c_str(), "wb")) std::fclose(file);
        finalPath = Radadazadur::GenerateFilePath(".mp4");
        std::filesystem::remove(claim, error);
    }
    if (!finalPath) return;
    // Set only when both paths exist, so the early returns above leave the session running as
    // before.
    m_state = State::RECORDING;
    m_recordingFrame = 0;
    m_recordingStartTime = GetWorld().GetClock().GetTime();
    m_recordingIndexOfRender = 0;
    m_recordingTexture = RenderCamera::Create720ScreenTexture(data.width, data.height);
    const int width = m_recordingTexture->GetWidth();
    m_recordingFilePathPreInterleave = *encoderPath;
    m_recordingFilePathPostInterleave = *finalPath;
    m_recordingAudioFilePath.clear();
    FaceRecognitionNative::StartRecording(m_recordingFilePathPreInterleave, width, 720);
}

void FaceRecognitionService::UpdateRecording() {
    const int render = FaceRecognitionNative::GetIndexOfRender();
    // Records once for each new render index; late updates without a new camera frame add nothing
    // to the video.
    if (render <= m_recordingIndexOfRender) return;
    m_recordingIndexOfRender = render;
    // At the time limit the recording stops by itself, and the current frame is no longer added.
    if (GetWorld().GetClock().GetTime() - m_recordingStartTime >= k_maxRecordingDuration) {
        StopRecording();
        return;
    }
    if (RenderCamera* camera = RenderCamera::Instance(GetWorld())) camera->RenderInstant(*m_recordingTexture);
    // Video frames are numbered from 1 without gaps: render indices 7 and then 9 become frames 1
    // and 2.
    ++m_recordingFrame;
    FaceRecognitionNative::RecordFrame(m_recordingTexture->GetRawData(), m_recordingFrame);
}

void FaceRecognitionService::StopRecording() {
    if (m_state != State::RECORDING) return;
    // The encoder finishes in its own time. ServiceUpdate polls for the end, and the detection and
    // filter steps rest until the state is RUNNING again.
    m_state = State::WAITING_FOR_RECORDING_END;
    FaceRecognitionNative::StopRecording();
}

void FaceRecognitionService::StartInterleaving() {
    if (m_state != State::WAITING_FOR_RECORDING_END) return;
    // Lasts only until the call below returns, which sets the state back to RUNNING.
    m_state = State::INTERLEAVING;
    // No sound track is ever recorded, so there is nothing to join.
    FinishedInterleaving();
}

void FaceRecognitionService::FinishedInterleaving() {
    DeleteFile(m_recordingAudioFilePath);
    std::error_code error;
    if (std::filesystem::exists(m_recordingFilePathPostInterleave, error)) {
        DeleteFile(m_recordingFilePathPreInterleave);
    } else {
        // Without a joined file the encoder's own output is the result, so the steps below deal
        // with a single path in either case.
        m_recordingFilePathPostInterleave = m_recordingFilePathPreInterleave;
    }
    // The video post takes the thumbnail and the finished video over; without a flow ready to
    // show it neither is kept.
    FlowService* flow = m_ownerDirector != nullptr ? m_ownerDirector->GetService<FlowService>() : nullptr;
    if (flow != nullptr && flow->IsReadyForStateChange() && m_recordingTexture != nullptr) {
        // The move hands the texture to the new state, so the reset below finds nothing left to
        // free. In the other branch the texture is destroyed here.
        flow->PushState(std::make_shared<FSRadadazadurCreateVideoPost>(std::move(m_recordingTexture), m_recordingFilePathPostInterleave));
    } else {
        if (m_recordingTexture != nullptr) m_recordingTexture->Destroy();
        DeleteFile(m_recordingFilePathPostInterleave);
    }
    m_recordingTexture.reset();
    m_recordingFilePathPreInterleave.clear();
    m_recordingFilePathPostInterleave.clear();
    m_recordingAudioFilePath.clear();
    // The camera session stayed open during the recording, so no new start is needed.
    m_state = State::RUNNING;
}

// Ends the recording and deletes its files, but leaves the state and the texture to StopSession,
// which handles both right after this call.
void FaceRecognitionService::AbandonRecording() {
    if (m_state != State::RECORDING && m_state != State::WAITING_FOR_RECORDING_END && m_state != State::INTERLEAVING) return;
    // In the two later states StopRecording has already been called, so only an open recording is
    // stopped here.
    if (m_state == State::RECORDING) FaceRecognitionNative::StopRecording();
    DeleteFile(m_recordingFilePathPreInterleave);
    DeleteFile(m_recordingFilePathPostInterleave);
    DeleteFile(m_recordingAudioFilePath);
    m_recordingFilePathPreInterleave.clear();
    m_recordingFilePathPostInterleave.clear();
    m_recordingAudioFilePath.clear();
    m_recordingFrame = 0;
    m_recordingIndexOfRender = 0;
}

} // namespace game
