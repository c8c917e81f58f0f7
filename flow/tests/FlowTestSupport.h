#pragma once
// Fixtures shared by the flow tests: a world whose first object drives a FlowService each
// frame, a configurable state that journals its life cycle, a journaling UI and scripted actions.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/serial/ComponentRegistry.h"
#include "flow/FlowRegistration.h"
#include "flow/FlowService.h"
#include "flow/FlowStateSet.h"
#include "flow/FlowState.h"
#include "flow/IFlowAction.h"
#include "flow/UIBase.h"
#include "flow/UIInteractionController.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/media/AudioService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {

struct Event {
    int64_t m_frame;
    std::string m_what;
};

// Life-cycle entries of every journaled state and UI, with the frame they happened in.
struct Timeline {
    std::vector<Event> m_events;
    engine::World* m_world = nullptr;

    void Add(const std::string& in_what) { m_events.push_back({m_world != nullptr ? m_world->GetClock().GetFrameCount() : 0, in_what}); }
    // Index of the first event equal to in_what, or -1.
    int IndexOf(const std::string& in_what, int in_from = 0) const {
        for (int i = in_from; i < static_cast<int>(m_events.size()); ++i) {
            if (m_events[static_cast<std::size_t>(i)].m_what == in_what) return i;
        }
        return -1;
    }
    int64_t FrameOf(const std::string& in_what, int in_from = 0) const {
        const int index = IndexOf(in_what, in_from);
        return index < 0 ? -1 : m_events[static_cast<std::size_t>(index)].m_frame;
    }
    int Count(const std::string& in_what) const {
        int count = 0;
        for (const Event& event : m_events) count += event.m_what == in_what ? 1 : 0;
        return count;
    }
};

inline std::string Name(FlowStateFSM::State in_state) { return std::string(engine::EnumToName(in_state)); }

class TestState : public FlowState {
public:
    TestState(std::string in_name, Timeline* in_timeline = nullptr, FlowStateLayer in_layer = FlowStateLayer::MAIN,
              UIAcquisitionMethod in_method = UIAcquisitionMethod::NONE)
        : FlowState(std::move(in_name), in_method), m_timeline(in_timeline), m_layer(in_layer) {}

    bool m_requirePresent = false;
    bool m_requireDismiss = false;
    bool m_requireBackground = false;
    CurtainBehaviour m_presentBehaviour = CurtainBehaviour::CHANGE_DURING;
    CurtainBehaviour m_dismissBehaviour = CurtainBehaviour::CHANGE_DURING;
    bool m_allowOthers = false;
    int m_dismissFrames = 0;                      // extra updates spent DISMISSING
    std::optional<FlowActionResult> m_backResult;  // replaces the default back handling
    int m_backCalls = 0;
    std::string m_templatePath;
    IFlowUI* m_sceneUI = nullptr;  // taken by an IN_SCENE state (already initialised with it)
    std::vector<std::string> m_messages;

    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return m_layer; }
    bool RequireCurtainClosedForPresent() override { return m_requirePresent; }
    bool RequireCurtainClosedForDismiss() override { return m_requireDismiss; }
    bool RequireCurtainClosedForBackground() override { return m_requireBackground; }
    CurtainBehaviour GetCurtainBehaviourForPresent() override { return m_presentBehaviour; }
    CurtainBehaviour GetCurtainBehaviourForDismiss() override { return m_dismissBehaviour; }
    bool AllowOtherStatesToPresentDuringDismissal() override { return m_allowOthers; }
    FlowActionResult HandleBackCommand() override {
        ++m_backCalls;
        return m_backResult ? *m_backResult : FlowState::HandleBackCommand();
    }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override {
        m_messages.push_back(in_message);
        return FlowActionResult::EXECUTED;
    }
    std::string GetUITemplatePath() const override { return m_templatePath; }
    bool AcquireUIFromScene() override {
        SetUI(m_sceneUI);
        return m_sceneUI != nullptr;
    }

protected:
    void Note(FlowStateFSM::State in_state) {
        if (m_timeline != nullptr) m_timeline->Add(GetName() + ":" + Name(in_state));
    }
    void StartDismissedState() override { Note(FlowStateFSM::State::DISMISSED); }
    void StartPresentingState() override { Note(FlowStateFSM::State::PRESENTING); FlowState::StartPresentingState(); }
    void StartPresentedState() override { Note(FlowStateFSM::State::PRESENTED); }
    void StartActiveState() override { Note(FlowStateFSM::State::ACTIVE); FlowState::StartActiveState(); }
    void StartDeactivatedState() override { Note(FlowStateFSM::State::DEACTIVATED); FlowState::StartDeactivatedState(); }
    void StartDismissingState() override { Note(FlowStateFSM::State::DISMISSING); m_held = m_dismissFrames; }
    void UpdateDismissingState() override {
        if (m_held-- > 0) return;
        FlowState::UpdateDismissingState();
    }
    void StartBackgroundingState() override { Note(FlowStateFSM::State::BACKGROUNDING); }
    void StartBackgroundedState() override { Note(FlowStateFSM::State::BACKGROUNDED); }
    void StartForegroundingState() override { Note(FlowStateFSM::State::FOREGROUNDING); }

private:
    Timeline* m_timeline;
    FlowStateLayer m_layer;
    int m_held = 0;
};

// A UI that journals its life cycle (used as the curtain and as state UIs).
class JournalUI : public UIBase {
public:
    Timeline* m_timeline = nullptr;
    std::string m_label = "curtain";

protected:
    void Note(FlowStateFSM::State in_state) {
        if (m_timeline != nullptr) m_timeline->Add(m_label + ":" + Name(in_state));
    }
    void StartDismissedState() override { Note(FlowStateFSM::State::DISMISSED); }
    void StartPresentingState() override { Note(FlowStateFSM::State::PRESENTING); UIBase::StartPresentingState(); }
    void StartPresentedState() override { Note(FlowStateFSM::State::PRESENTED); }
    void StartActiveState() override { Note(FlowStateFSM::State::ACTIVE); UIBase::StartActiveState(); }
    void StartDeactivatedState() override { Note(FlowStateFSM::State::DEACTIVATED); UIBase::StartDeactivatedState(); }
    void StartDismissingState() override { Note(FlowStateFSM::State::DISMISSING); UIBase::StartDismissingState(); }
};

// Counts the flags the UI pushes to it.
class CountingController final : public UIInteractionController {
public:
    int m_pushes = 0;

protected:
    void UpdateUIInteractability() override { ++m_pushes; }
};

// An action with a scripted answer that counts its runs.
class ScriptedAction : public IFlowActionCommand {
public:
    explicit ScriptedAction(FlowActionResult in_result, int* io_runs = nullptr) : m_result(in_result), m_runs(io_runs) {}
    FlowActionResult Execute(FlowState&) override {
        if (m_runs != nullptr) ++*m_runs;
        return m_result;
    }
    FlowActionResult m_result;
    int* m_runs;
};

// The same as a component beside a widget's controller.
class ScriptedActionMono final : public engine::Component, public IFlowActionMono {
public:
    FlowActionResult m_result = FlowActionResult::EXECUTED;
    int m_runs = 0;
    FlowActionResult Execute(FlowState&) override {
        ++m_runs;
        return m_result;
    }
};

// A file of the packaged data tree (the build's, for tests), or empty.
inline std::string ReadPackaged(const std::string& in_relativePath) {
    const char* root = std::getenv("MAKEOVER_DATA_DIR");
    std::ifstream file(std::string(root != nullptr ? root : "data") + "/" + in_relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The scene director of the flow tests: its only scene service is the flow.
class FlowTestSceneDirector final : public LocalDirector {
public:
    std::string GetDirectorName() const override { return "FlowTestSceneDirector"; }

protected:
    void OnRegisteringLocalServices() override { m_serviceProvider->RegisterService<FlowService>(); }
};

// A world with the framework's global director and a scene director holding a FlowService,
// both ON. The director's object comes first, so the service updates before any UI.
class FlowFixture {
public:
    FlowFixture() {
        m_timeline.m_world = &m_world.GetWorld();
        engine::ComponentRegistry& registry = m_world->GetComponentRegistry();
        RegisterFrameworkComponents(registry);
        RegisterFlowComponents(registry);
        registry.Register<FlowTestSceneDirector>("FlowTestSceneDirector");
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Scenes/FlowTest.json",
                          R"({"objects": [{"name": "Director", "components": [{"type": "FlowTestSceneDirector"}]}]})");
        m_world.WriteData("Scenes/Elsewhere.json", R"({"objects": [{"name": "Elsewhere"}]})");
        // The UI sounds (the curtain's among them), as the packaged game has them.
        for (const char* path : {"AudioSourcePrefab.json", "Audio/Banks/AudioBank_UI.json", "Audio/Clips/UI/UI_Transition.wav",
                                 "Audio/Clips/UI/UI_TransitionOut.wav"}) {
            m_world.WriteData(path, ReadPackaged(path));
        }
        EXPECT_TRUE(m_world->LoadSceneNow("FlowTest"));
        for (int i = 0; i < 10 && m_service == nullptr; ++i) {
            m_world.Step();
            LocalDirector* director = LocalDirector::GetInstance();
            if (director != nullptr && director->IsReady()) m_service = director->GetService<FlowService>();
        }
        EXPECT_NE(m_service, nullptr);
        if (AudioService* audio = GlobalDirector::Service<AudioService>()) audio->LoadAudioBank("Audio/Banks/AudioBank_UI");
        m_timeline.m_events.clear();
    }
    // A journaling UI with a container child, initialised with in_state (null: a curtain).
    template <class UI = JournalUI> UI& MakeUI(const std::string& in_label, FlowState* in_state = nullptr) {
        engine::SceneObject& canvas = m_world->CreateObject(in_label + "Canvas");
        engine::SceneObject& object = m_world->CreateObject(in_label, &canvas);
        engine::SceneObject& container = m_world->CreateObject("UI", &object);
        UI* ui = object.AddComponent<UI>();
        if constexpr (std::is_base_of_v<JournalUI, UI>) {
            ui->m_timeline = &m_timeline;
            ui->m_label = in_label;
        }
        ui->m_UIContainer = &container;
        ui->Initialize(in_state);
        return *ui;
    }

    std::shared_ptr<TestState> MakeState(const std::string& in_name, FlowStateLayer in_layer = FlowStateLayer::MAIN,
                                         FlowState::UIAcquisitionMethod in_method = FlowState::UIAcquisitionMethod::NONE) {
        return std::make_shared<TestState>(in_name, &m_timeline, in_layer, in_method);
    }

    void Step(int in_frames = 1) { m_world.Step(in_frames); }
    // Steps until the service is READY again (at most in_limit frames); answers the frames taken.
    int SettleFrames(int in_limit = 200) {
        for (int i = 1; i <= in_limit; ++i) {
            Step();
            if (Service().IsReadyForStateChange()) return i;
        }
        return -1;
    }
    FlowService& Service() { return *m_service; }

    engine::testing::TestWorld m_world;
    Timeline m_timeline;
    FlowService* m_service = nullptr;
};

} // namespace game::testing
