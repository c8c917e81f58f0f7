/*
 * Switches the settings panel between one privacy-settings button and the pair of policy buttons,
 * depending on what the consent service says. The view is worked out at creation from whatever is
 * known then, and again when the SDK's ready event arrives. That listener removes itself after its
 * first call, and destruction removes it if it is still waiting.
 */
#include "publisher/SettingsDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "publisher/sdk/VantixConsent.h"
#include "publisher/sdk/VantixEventSystem.h"
#include "publisher/sdk/VantixMgr.h"

namespace game {

void SettingsDialog::DescribeFields(engine::FieldList<SettingsDialog>& out_fields) {
    out_fields.Add("mTermsOfUse", &SettingsDialog::mTermsOfUse)
        .Add("mPrivacyPolicy", &SettingsDialog::mPrivacyPolicy)
        .Add("mPrivacySettings", &SettingsDialog::mPrivacySettings);
}

void SettingsDialog::OnCreate() {
    UpdateView();
    VantixEventSystem& events = VantixEventSystem::Instance(GetWorld());
    m_readyListener = events.onVantixReady.AddListener([this] {
        // The id is zeroed as it is handed over, so OnDestroyed sees 0 and does not remove the
        // same listener twice.
        VantixEventSystem::Instance(GetWorld()).onVantixReady.RemoveListener(std::exchange(m_readyListener, 0));
        UpdateView();
    });
}

void SettingsDialog::OnDestroyed() {
    // 0 means that no listener is waiting. Otherwise it must go, because its lambda holds this
    // dialog's pointer.
    if (m_readyListener == 0) return;
    if (VantixEventSystem* events = GetWorld().GetContext().Find<VantixEventSystem>()) events->onVantixReady.RemoveListener(m_readyListener);
}

void SettingsDialog::UpdateView() {
    // Before the SDK's setup there is no consent service: the consent is unknown.
    VantixMgr& manager = VantixMgr::Instance(GetWorld());
    VantixConsent* consent = manager.NativeVantixStarted() ? manager.GetConsentService() : nullptr;
    // With no consent service this is false, so the terms and privacy-policy buttons show. The two
    // sets get opposite values, so they are never switched on together.
    const bool settings = consent != nullptr && consent->ShouldShowPrivacyPolicyOption();
    if (engine::SceneObject* button = mPrivacySettings.Get()) button->SetActive(settings);
    if (engine::SceneObject* button = mTermsOfUse.Get()) button->SetActive(!settings);
    if (engine::SceneObject* button = mPrivacyPolicy.Get()) button->SetActive(!settings);
}

void SettingsDialog::OnPrivacySettingsButtonClicked() {
    if (VantixConsent* consent = VantixMgr::Instance(GetWorld()).GetConsentService()) consent->ShowPrivacySettings();
}

} // namespace game
