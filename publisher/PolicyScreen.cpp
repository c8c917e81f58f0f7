/*
 * Opens a policy page from code or from a button. OpenPolicyScreen pushes a dialog on the scene's
 * flow, while the button action sends the privacy settings to the SDK's consent service instead
 * and reports either outcome as a flow result.
 */
#include "publisher/PolicyScreen.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "flow/actions/FlowActionSupport.h"
#include "flow/states/FSDialogs.h"
#include "publisher/sdk/VantixConsent.h"
#include "publisher/sdk/VantixMgr.h"

namespace game {

namespace {
// Indexed by the PolicyPage value, so the order must follow the enum: PRIVACY_POLICY is 1 and
// picks "TEXT_POLICY_PRIVACY_TITLE".
constexpr const char* k_titles[] = {"TEXT_POLICY_TERMS_TITLE", "TEXT_POLICY_PRIVACY_TITLE", "TEXT_POLICY_SETTINGS_TITLE"};
constexpr const char* k_body = "TEXT_POLICY_BODY";
} // namespace

bool OpenPolicyScreen(PolicyPage in_page) {
    FlowService* flow = FindSceneFlowService("OpenPolicyScreen");
    if (flow == nullptr) return false;
    auto screen = std::make_shared<FSOkDialog>(k_titles[static_cast<int>(in_page)], k_body);
    // Asked before the push; when the flow is busy the unused dialog is simply released.
    if (!flow->IsReadyForStatePush(screen.get())) return false;
    flow->PushState(std::move(screen));
    return true;
}

void FAOpenPolicyText::DescribeFields(engine::FieldList<FAOpenPolicyText>& out_fields) {
    out_fields.Add("m_page", &FAOpenPolicyText::m_page);
}

FlowActionResult FAOpenPolicyText::Execute(FlowState&) {
    bool opened = false;
    if (m_page == PolicyPage::PRIVACY_SETTINGS) {
        VantixConsent* consent = VantixMgr::Instance(GetWorld()).GetConsentService();
        opened = consent != nullptr && consent->ShowPrivacySettings();
    } else {
        opened = OpenPolicyScreen(m_page);
    }
    return opened ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

} // namespace game
