// The face recognition service in a scene of its own, over the recording plug-in and the fake
// detector: session states, filter spawning and activation, the latency offset, face choice,
// and a recording that a stopped session leaves behind.

#include "camera/filters/IFilter.h"
#include "camera/mesh/FaceMesh.h"
#include "camera/service/FaceRecognitionService.h"
#include "camera/tests/FakeLandmarkDetector.h"
#include "camera/tests/RecordingCameraPlugin.h"
#include "camera/worker/FaceRecognitionWorker.h"
#include "framework/core/ServiceProvider.h"
#include "framework/tests/DirectorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace game {
namespace {

using State = FaceRecognitionService::ServiceState;
using Strings = std::vector<std::string>;

inline Strings* s_filterCalls = nullptr;

class JournalFilter final : public IFilter {
public:
    void Initialize() override { Note("Initialize"); }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    void Render(const FaceMesh&, const glm::mat4&) override { Note("Render"); }
    void Kill() override { Note("Kill"); }
    void Refresh() override { Note("Refresh"); }

private:
    static void Note(const char* in_call) {
        if (s_filterCalls != nullptr) s_filterCalls->push_back(in_call);
    }
};

class SelfieTestDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "SelfieTestDirector"; }
    FaceRecognitionService* m_service = nullptr;

protected:
    void OnRegisteringLocalServices() override { m_service = m_serviceProvider->RegisterService<FaceRecognitionService>(); }
};

class FaceRecognitionServiceTests : public testing::DirectorTest {
protected:
    FaceRecognitionServiceTests() {
        s_filterCalls = &m_filterCalls;
        auto plugin = std::make_unique<testing::RecordingCameraPlugin>();
        m_plugin = plugin.get();
        m_test->GetContext().Get<platform::CameraPluginSlot>().m_plugin = std::move(plugin);
        m_test->GetContext().Get<FaceRecognitionDetectorSetting>().m_factory = testing::FakeDetectorFactory(m_detector);
        m_test->GetComponentRegistry().Register<SelfieTestDirector>("SelfieTestDirector");
        m_test->GetComponentRegistry().Register<JournalFilter>("JournalFilter");
        m_test.WriteData("Scenes/Selfie.json",
                         R"({"objects": [{"name": "Director", "components": [{"type": "SelfieTestDirector"}]}]})");
        m_test.WriteData("Filters/Test.json", R"({"name": "TestFilter", "components": [{"type": "JournalFilter"}]})");
        m_detector->m_faces = {{10, 10, 20, 20}};
    }
    ~FaceRecognitionServiceTests() override { s_filterCalls = nullptr; }

    // Loads the scene and steps until the service exists and is initialised.
    FaceRecognitionService& Start() {
        EXPECT_TRUE(m_test->LoadSceneNow("Selfie"));
        SelfieTestDirector* director = m_test->FindComponent<SelfieTestDirector>();
        for (int i = 0; i < 10 && director->m_service == nullptr; ++i) m_test.Step();
        EXPECT_NE(director->m_service, nullptr);
        m_test.Step();  // the director goes on
        return *director->m_service;
    }
    // One frame with the camera at frame in_camera and frame in_render on screen; the worker is
    // let finish (the test waits, the service never does).
    void Frame(FaceRecognitionService& in_service, int in_camera, int in_render) {
        m_plugin->m_cameraIndex = in_camera;
        m_plugin->m_renderIndex = in_render;
        m_test.Step();
        if (FaceRecognitionWorker* worker = in_service.GetWorker()) {
            while (worker->IsRunning()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    int Count(const std::string& in_call) const {
        return static_cast<int>(std::count(m_filterCalls.begin(), m_filterCalls.end(), in_call));
    }

    Strings m_filterCalls;
    testing::RecordingCameraPlugin* m_plugin = nullptr;
    std::shared_ptr<testing::FakeDetectorRecord> m_detector = std::make_shared<testing::FakeDetectorRecord>();
};

TEST_F(FaceRecognitionServiceTests, WaitsForThePluginThenSpawnsTheFilterOnTheFourthUpdate) {
    FaceRecognitionService& service = Start();
    EXPECT_EQ(service.State(), State::WAITING_FOR_NATIVE);
    service.ChangeCamera();  // nothing while waiting
    EXPECT_EQ(service.State(), State::WAITING_FOR_NATIVE);
    m_plugin->m_ready = true;
    Frame(service, 0, 0);
    ASSERT_EQ(service.State(), State::RUNNING);

    service.SetFilter(std::string("Filters/Test"));
    Frame(service, 1, 0);
    Frame(service, 2, 0);
    Frame(service, 3, 0);
    EXPECT_EQ(service.CurrentFilter(), nullptr);
    Frame(service, 4, 0);
    ASSERT_NE(service.CurrentFilter(), nullptr);
    EXPECT_EQ(m_filterCalls, Strings{"Initialize"});
    EXPECT_FALSE(service.IsFilterActive());
}

TEST_F(FaceRecognitionServiceTests, ActivatesOnACurrentFaceAndDeactivatesAfterSixFramesWithout) {
    FaceRecognitionService& service = Start();
    m_plugin->m_ready = true;
    Frame(service, 0, 0);
    service.SetFilter(std::string("Filters/Test"));
    for (int f = 1; f <= 4; ++f) Frame(service, f, 0);  // spawned on the last; frame 4 goes to the worker
    m_detector->m_faces.clear();  // the face goes away from frame 5 on
    Frame(service, 5, 4);         // the result for frame 4 is taken and is on screen: active
    EXPECT_TRUE(service.IsFilterActive());
    EXPECT_EQ(service.GetFaceMesh()->Frame(), 4);
    EXPECT_EQ(Count("Activate"), 1);

    for (int render = 5; render <= 9; ++render) Frame(service, render + 1, render);
    EXPECT_TRUE(service.IsFilterActive());  // 5 frames past the mesh: still shown
    EXPECT_EQ(service.GetFaceMesh()->Frame(), 4);
    Frame(service, 11, 10);
    EXPECT_FALSE(service.IsFilterActive());
    EXPECT_EQ(Count("Deactivate"), 1);
}

TEST_F(FaceRecognitionServiceTests, TheRenderOffsetFollowsTheMeasuredLatency) {
    FaceRecognitionService& service = Start();
    m_plugin->m_ready = true;
    Frame(service, 0, 0);
    service.SetFilter(std::string("Filters/Test"));
    for (int f = 1; f <= 4; ++f) Frame(service, f, 0);
    m_plugin->Take();
    Frame(service, 4, 0);  // result of frame 4 at camera 4: detectTime 10 -> 9, offset 19 clamped to 3
    const Strings calls = m_plugin->Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "camera_setRenderFrameOffset(3)"), calls.end());
    EXPECT_NEAR(service.GetDetectTime(), 9.0f, 1e-5f);
}

TEST_F(FaceRecognitionServiceTests, TwoFacesTakeTheLargerFirstThenTheNearest) {
    FaceRecognitionService& service = Start();
    m_plugin->m_ready = true;
    Frame(service, 0, 0);
    service.SetFilter(std::string("Filters/Test"));
    m_detector->m_faces = {{0, 0, 10, 10}, {100, 100, 40, 40}};
    for (int f = 1; f <= 4; ++f) Frame(service, f, 0);  // frame 4 is searched with these faces
    m_detector->m_faces = {{0, 0, 10, 10}, {95, 95, 5, 5}};
    Frame(service, 5, 0);  // takes frame 4's result, hands over frame 5
    ASSERT_EQ(service.GetFaceData().size(), 1u);
    EXPECT_EQ(service.GetFaceData().back()->rect.x, 200.0f);  // the larger (scaled back by 2)
    Frame(service, 6, 0);
    ASSERT_EQ(service.GetFaceData().size(), 2u);
    EXPECT_EQ(service.GetFaceData().back()->rect.x, 190.0f);  // the nearest, though smaller
}

TEST_F(FaceRecognitionServiceTests, StoppingWhileRecordingEndsTheEncoderAndDeletesItsFiles) {
    FaceRecognitionService& service = Start();
    m_plugin->m_ready = true;
    Frame(service, 0, 0);
    m_plugin->Take();
    service.StartRecording();
    ASSERT_EQ(service.State(), State::RECORDING);
    const std::string video = service.GetRecordingFilePath();
    ASSERT_FALSE(video.empty());
    // The encoder would have written its file by now.
    std::filesystem::create_directories(std::filesystem::path(video).parent_path());
    std::FILE* file = std::fopen(video.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    service.StopSession(false);
    EXPECT_EQ(service.State(), State::INACTIVE);
    const Strings calls = m_plugin->Take();
    EXPECT_EQ(calls.front(), "mediaRecorder_prepareForVideoRecording(" + video + ")");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "mediaRecorder_endVideoRecording"), calls.end());
    EXPECT_FALSE(std::filesystem::exists(video));
    EXPECT_TRUE(service.GetRecordingFilePath().empty());
}

TEST_F(FaceRecognitionServiceTests, APauseWhileInactiveStartsNothingOnResume) {
    m_plugin->m_permission = 2;  // denied: the session never starts
    FaceRecognitionService& service = Start();
    EXPECT_EQ(service.State(), State::INACTIVE);
    m_plugin->m_permission = 3;
    m_test->SendAppPause(true);
    m_test->SendAppPause(false);
    EXPECT_EQ(service.State(), State::INACTIVE);
}

} // namespace
} // namespace game
