#pragma once
// The small lobby screens: the information panel (sound switch, credits, the age gate for
// parents, close), the credits with their scrolling text (at the top at every opening), the
// persistent lobby screen (a global state whose buttons stay over every lobby screen: more
// apps, and with --debug the ad test buttons). The panels share an animated base that grows their content in and out.
// Registered or made by the lobby scene; main thread only.

#include "engine/core/Ref.h"
#include "flow/FlowState.h"
#include "flow/UIBMonoAnimated.h"
#include "flow/UIBase.h"
#include "flow/states/FSGeneric.h"

namespace engine {
class ScrollRect;
class Text;
class Toggle;
}

namespace game {

class UIAppear;

// Grows its first show animation in on presenting and out on dismissing; interaction waits
// for the animation.
class UILobbyPanel : public UIBMonoAnimated {
protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void UpdatePresentingState() override;
    void StartDismissingState() override;
    void UpdateDismissingState() override;

    engine::Ref<UIAppear> m_uiAppear;
};

class UILobbyInformation final : public UILobbyPanel {
public:
    static void DescribeFields(engine::FieldList<UILobbyInformation>& out_fields);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;

private:
    void SyncAudioToggle();
};

class UILobbyCredits final : public UILobbyPanel {
public:
    static constexpr const char* k_creditsText = "Text/Credits";
    engine::Ref<engine::Text> m_creditsText;      // serialised
    engine::Ref<engine::ScrollRect> m_scrollRect;  // serialised

    static void DescribeFields(engine::FieldList<UILobbyCredits>& out_fields);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
};

class UILobbyPersistent final : public UIBase {
public:
    static void DescribeFields(engine::FieldList<UILobbyPersistent>& out_fields);

protected:
    void StartInitializationState() override;
};

class FSInformation final : public FSGMAD {
public:
    FSInformation();
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    bool AcquireUIFromScene() override;
};

class FSCredits final : public FSGMAD {
public:
    FSCredits();
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }

protected:
    bool AcquireUIFromScene() override;
};

class FSLobbyPersistent final : public FSGMAD {
public:
    FSLobbyPersistent();
    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    bool RequireCurtainClosedForPresent() override { return false; }
    CurtainBehaviour GetCurtainBehaviourForPresent() override { return CurtainBehaviour::CHANGE_DURING; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override { return FlowActionResult::NO_ACTION; }

protected:
    bool AcquireUIFromScene() override;
};

} // namespace game
