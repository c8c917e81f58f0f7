#pragma once
// Our own text screen for the terms of use, the privacy policy and the privacy settings: a
// short, friendly policy (everything the game makes stays on this device). No page leaves the
// game, as there is no parental gate. The flow action FAOpenPolicyText (field "m_page") opens it
// from a button. Main thread only.

#include "engine/core/Component.h"
#include "engine/serial/EnumNames.h"
#include "flow/IFlowAction.h"

namespace engine {
template <class T> class FieldList;
}

namespace game {

enum class PolicyPage { TERMS_OF_USE = 0, PRIVACY_POLICY = 1, PRIVACY_SETTINGS = 2 };

// Pushes the text screen on the scene's flow; false when there is none or it is busy.
bool OpenPolicyScreen(PolicyPage in_page);

// Opens the page; the privacy settings go through the SDK's consent service.
class FAOpenPolicyText final : public engine::Component, public IFlowActionMono {
public:
    PolicyPage m_page = PolicyPage::PRIVACY_POLICY;
    static void DescribeFields(engine::FieldList<FAOpenPolicyText>& out_fields);
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game

ENGINE_ENUM_NAMES(game::PolicyPage, TERMS_OF_USE, PRIVACY_POLICY, PRIVACY_SETTINGS);
