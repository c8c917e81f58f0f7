#pragma once
// The salon's flow actions, carried by its buttons (or built in code): change section, scroll to
// a section, select a tool, add an accessory, and the hair reset behind the curtain with its
// confirmation dialog; HairResetButton keeps the reset button's picture in step with its
// selection. Each action answers NOT_EXECUTED or NO_ACTION, and does nothing, when the scene
// director, the service it needs or the right kind of state is missing. Main thread only.

#include "hair/salon/FSHairSalon.h"

#include "character/attachments/PlacedObjects.h"
#include "progress/game/Characters.h"
#include "flow/IFlowAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace game {

class HairHead;
class UIButtonAnimation;
class UICurtain;
class UISpriteSetter;

class FAHairSalonChangeSection final : public engine::Component, public IFlowActionMono {
public:
    enum class RelativeChange { NONE = 0, PREVIOUS = 1, NEXT = 2 };
    FSHairSalon::Section m_section = FSHairSalon::Section::NONE;  // serialised
    RelativeChange m_relativeChange = RelativeChange::NONE;       // serialised
    UISelectionType m_selectionType = UISelectionType::MANUAL;    // serialised
    static void DescribeFields(engine::FieldList<FAHairSalonChangeSection>& out_fields);

    // The section a change leads to from in_current: in_section, or one step by the relative
    // change (NEXT for NONE), kept within the six sections.
    static FSHairSalon::Section Resolve(FSHairSalon::Section in_current, FSHairSalon::Section in_section, RelativeChange in_change);
    static FlowActionResult Execute(FlowState& in_state, FSHairSalon::Section in_section, RelativeChange in_change,
                                    UISelectionType in_selectionType);
    FlowActionResult Execute(FlowState& in_state) override { return Execute(in_state, m_section, m_relativeChange, m_selectionType); }
};

class FAHairSalonNavigate final : public engine::Component, public IFlowActionMono {
public:
    int tableIndex = 0;  // serialised
    static void DescribeFields(engine::FieldList<FAHairSalonNavigate>& out_fields);
    static FlowActionResult Execute(FlowState& in_state, int in_tableIndex);
    FlowActionResult Execute(FlowState& in_state) override { return Execute(in_state, tableIndex); }
};

class UIHairTool;

class FAHairSalonToolSelect final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FAHairSalonToolSelect>& out_fields);
    static FlowActionResult Execute(FlowState& in_state, HairTool::Tool in_tool);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<UIHairTool> m_UIHairTool;  // the tool button among the action's parents
};

class FAHairSalonToolSelectCommand final : public IFlowActionCommand {
public:
    explicit FAHairSalonToolSelectCommand(HairTool::Tool in_tool) : m_tool(in_tool) {}
    FlowActionResult Execute(FlowState& in_state) override { return FAHairSalonToolSelect::Execute(in_state, m_tool); }

private:
    HairTool::Tool m_tool;
};

class FAHairSalonAddAccessory final : public engine::Component, public IFlowActionMono {
public:
    Accessory::Data m_accessory;  // serialised, or set by its picker
    bool m_hasAccessory = false;
    static void DescribeFields(engine::FieldList<FAHairSalonAddAccessory>& out_fields);
    void SetAccessory(const Accessory::Data& in_data) { m_accessory = in_data; m_hasAccessory = true; }
    static FlowActionResult Execute(FlowState& in_state, const Accessory::Data* in_data);
    FlowActionResult Execute(FlowState& in_state) override { return Execute(in_state, m_hasAccessory ? &m_accessory : nullptr); }
};

// Resets the customer's hair to her default behind the closed curtain, after a yes/no dialog.
class FAHairReset final : public engine::Component, public IFlowActionMono {
public:
    enum class ResetState { NONE = 0, CONFIRMING = 1, HIDE = 2, RESET = 3, SHOW = 4 };
    static constexpr const char* k_titleKey = "TITLE_RESET_HAIR";
    static constexpr const char* k_bodyKey = "BODY_RESET_HAIR";

    class FAResetHairConfirmCommand final : public IFlowActionCommand {
    public:
        FAResetHairConfirmCommand(FAHairReset& in_action, bool in_confirm) : m_flowAction(&in_action), m_confirm(in_confirm) {}
        FlowActionResult Execute(FlowState& in_state) override;

    private:
        engine::Ref<FAHairReset> m_flowAction;
        bool m_confirm;
    };

    static void DescribeFields(engine::FieldList<FAHairReset>& out_fields);

    ResetState GetState() const { return m_state; }
    FlowActionResult Execute(FlowState& in_state) override;
    void OnConfirmReset(bool in_confirm);

    // Returns the hair of the head's character to her default: accessories on the hair fall
    // off, the roots go, the hair record is reset, the hair and stubble pictures are reloaded
    // from their sources, the head is built again and the current tool re-activated. The record
    // and the pictures are written together, so a saved customer never has the one without the
    // other. False (logged, nothing changed) when the head has no character or her default
    // record holds no hair.
    static bool ResetHair(HairHead& io_head);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void SetState(ResetState in_state);

    ResetState m_state = ResetState::NONE;
    engine::Ref<UICurtain> m_curtain;
    std::weak_ptr<FlowState> m_flowState;
    engine::Ref<UISpriteSetter> m_uiSpriteSetter;
    engine::Ref<UIButtonAnimation> m_uiButtonAnimation;
};

// Keeps the reset tool button's picture (the customer's face) in step with its selection.
class HairResetButton final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<HairResetButton>& out_fields);
    // The sprite key for the active customer, selected or not.
    static std::string GetResetSprite(Characters in_customer, bool in_selected);

    void SetResetImage(HairTool::Tool in_tool, bool in_active, UISelectionType in_selectionType);
    FlowActionResult Execute(FlowState& in_state) override;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void Show(bool in_selected);

    engine::Ref<UIHairTool> m_hairTool;
    engine::Ref<UISpriteSetter> m_uiSpriteSetter;
    engine::Ref<UIButtonAnimation> m_uiButtonAnimation;
    class ToolService* m_toolService = nullptr;
    int m_handlerId = 0;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FAHairSalonChangeSection::RelativeChange, NONE, PREVIOUS, NEXT);
ENGINE_ENUM_NAMES(game::FAHairReset::ResetState, NONE, CONFIRMING, HIDE, RESET, SHOW);
