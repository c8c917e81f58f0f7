#pragma once
// The lobby's rate-us screen and more-apps page, static flow states of the lobby with their
// views found in the scene ("Prefabs/UI/UILobbyRate", "Prefabs/UI/UILobbyMoreApps").
// FSRate: "dont_show" flips the don't-ask-again tick, "later" closes (recording never-ask when
// ticked), "rate" logs the store address (no link leaves the game) and closes as "later".
// FSMoreApps: reports the location, shows the SDK's page when it has one (then closes at once),
// else stays until "close". Shared objects like every flow state. Main thread only.

#include "engine/core/Ref.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/states/FSGeneric.h"

namespace engine {
class SceneObject;
template <class T> class FieldList;
} // namespace engine

namespace game {

class UILobbyRate final : public UIBMonoAnimated {
public:
    engine::Ref<engine::SceneObject> m_dontAskTick;  // serialised
    static void DescribeFields(engine::FieldList<UILobbyRate>& out_fields);
    void ShowTick(bool in_shown);
};

class UILobbyMoreApps final : public UIBMonoAnimated {
public:
    static void DescribeFields(engine::FieldList<UILobbyMoreApps>& out_fields);
};

class FSRate final : public FSGeneric {
public:
    FSRate() : FSGeneric(FlowStateType::RATE, FlowStateLayer::MAIN, "Rate", UIAcquisitionMethod::IN_SCENE) {}
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    bool IsDontAskAgain() const { return m_dontAskAgain; }

protected:
    bool AcquireUIFromScene() override;
    void StartPresentingState() override;

private:
    void Later();
    engine::Ref<UILobbyRate> m_uiRate;
    bool m_dontAskAgain = false;  // kept while the state lives
};

class FSMoreApps final : public FSGeneric {
public:
    FSMoreApps() : FSGeneric(FlowStateType::MORE_APPS, FlowStateLayer::MAIN, "MoreApps", UIAcquisitionMethod::IN_SCENE) {}
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;

protected:
    bool AcquireUIFromScene() override;
    void StartActiveState() override;
};

} // namespace game
