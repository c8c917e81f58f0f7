#pragma once
// The privacy part of the lobby's settings panel: with a consent the player can review, the
// privacy-settings button shows and the terms-of-use and privacy-policy buttons hide; otherwise
// the reverse. Updated at creation and once more when the SDK reports ready. Each button opens
// our own text screen (FAOpenPolicyText). A scene component. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class FieldList;
}

namespace game {

class SettingsDialog final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> mTermsOfUse;      // serialised
    engine::Ref<engine::SceneObject> mPrivacyPolicy;   // serialised
    engine::Ref<engine::SceneObject> mPrivacySettings;  // serialised
    static void DescribeFields(engine::FieldList<SettingsDialog>& out_fields);

    void OnPrivacySettingsButtonClicked();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void UpdateView();
    int m_readyListener = 0;
};

} // namespace game
