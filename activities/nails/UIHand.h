#pragma once
// The hand view's UI: builds the ring buttons of its "Rings" menu from the ring list at
// initialisation, sorts them and logs the tab openings; while presented the hand shows with its
// nail targets pulsing. Expects below its first child "HandMenus" (the "Rings" menu with its
// "SubMenu" and scroll list) and a "HandNavigation" tab bar. FAHandApply is the flow action of
// its ring buttons, FAHandSelectNail of buttons that open a nail. Scene components; main thread.

#include "activities/nails/HandActivityRings.h"
#include "character/nails/CharacterNails.h"
#include "flow/IFlowAction.h"
#include "progress/activity/UIActivity.h"

#include "engine/core/Ref.h"

#include <array>
#include <string>
#include <string_view>

namespace engine { class World; }

namespace game {

class NailsSceneController;

// Hands its ring to the hand state.
class FAHandApply final : public engine::Component, public IFlowActionMono {
public:
    HandActivityType m_type = HandActivityType::RINGS;  // serialised
    std::string m_id;                                   // serialised

    static void DescribeFields(engine::FieldList<FAHandApply>& out_fields);
    void Setup(HandActivityType in_type, std::string in_id);
    // FSHand::ApplyHandItem; NOT_EXECUTED (logged) in any other state.
    FlowActionResult Execute(FlowState& in_state) override;
};

// Opens its nail from the hand state.
class FAHandSelectNail final : public engine::Component, public IFlowActionMono {
public:
    CharacterNails::Regions m_nail = CharacterNails::Regions::THUMB;  // serialised

    static void DescribeFields(engine::FieldList<FAHandSelectNail>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

class UIHand final : public UIActivity {
public:
    static constexpr const char* k_ringButtonPrefabPath = "Prefabs/UI/UIHandRingButton";
    static constexpr std::string_view k_lockCategoryPrefix = "Hand_";
    static constexpr std::string_view k_buttonTrackerPrefix = "UIHandRingButton_";
    static constexpr const char* k_menusName = "HandMenus";
    static constexpr const char* k_navigationName = "HandNavigation";

    struct RingMenuPairing {
        std::string_view m_name;
        HandActivityType m_activity;
    };
    static const std::array<RingMenuPairing, 1> k_ringMenus;
    static const std::array<std::string_view, 1> k_sortableMenus;

    static void DescribeFields(engine::FieldList<UIHand>& out_fields);

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void StartDismissedState() override;

private:
    void ShowHand(bool in_show);

    engine::Ref<NailsSceneController> m_sceneController;
};

// Registers the nails scene's components (director, controller, views, UIs and flow actions).
void InstallNails(engine::World& io_world);

} // namespace game
