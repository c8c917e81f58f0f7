/*
 * Runs a camera filter button: enabling it selects its filter, a tap on the selected one takes a
 * picture and a long hold records. SetFilter fills the button from a description, and SetEnable
 * keeps size, background and the service's filter in step. A press starts a hold, OnFrame turns a
 * long enough hold into a recording, and the release ends the recording or counts as a tap. A lock
 * is answered by a pushed flow state. FASelectSelfie is the flow action that hands the button to
 * the filter list.
 */
#include "camera/filters/FaceRecognitionFilterButton.h"

#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/native/FaceRecognitionNative.h"
#include "camera/service/FaceRecognitionService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/serial/Fields.h"
#include "flow/FlowService.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalDirector.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/LocalisationService.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UISpriteSetter.h"
#include "progress/banks/LockBank.h"
#include "progress/badges/GraphicProviders.h"
#include "progress/locks/FALockedButtonController.h"
#include "progress/locks/UILockedButtonStatusController.h"

#include <algorithm>

namespace game {

namespace {

FlowService* SceneFlow() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr ? director->GetService<FlowService>() : nullptr;
}

// Climbs from the object hit by the raycast to the root, so a hit on the icon or another child
// counts as the button.
bool IsOver(const engine::PointerEventData& in_event, const engine::SceneObject& in_object) {
    for (const engine::SceneObject* hit = in_event.m_pointerCurrentRaycast.m_object; hit != nullptr;
         hit = hit->GetTransform().GetParent() != nullptr ? &hit->GetTransform().GetParent()->GetObject() : nullptr) {
        if (hit == &in_object) return true;
    }
    return false;
}

} // namespace

void FaceRecognitionFilterButton::DescribeFields(engine::FieldList<FaceRecognitionFilterButton>& out_fields) {
    out_fields.Add("m_background", &FaceRecognitionFilterButton::m_background)
        .Add("m_icon", &FaceRecognitionFilterButton::m_icon)
        .Add("m_text", &FaceRecognitionFilterButton::m_text)
        .Add("m_recording", &FaceRecognitionFilterButton::m_recording);
}

UILockedButtonStatusController* FaceRecognitionFilterButton::GetLock() const {
    return GetObject().GetComponent<UILockedButtonStatusController>();
}

bool FaceRecognitionFilterButton::IsLockLocked() const {
    const UILockedButtonStatusController* lock = GetLock();
    // A button without a lock component or with an empty lock name is never locked.
    return lock != nullptr && !lock->GetLockName().empty() && LockBank::GetInstance().IsLocked(lock->GetLockName());
}

bool FaceRecognitionFilterButton::CheckIsLocked() {
    if (!IsLockLocked()) return false;
    FlowService* flow = SceneFlow();
    if (flow == nullptr || !flow->IsReadyForStateChange()) return false;
    // RespondToLock may give no state; the lock still counts as handled and true is returned.
    if (auto response = FALockedButtonControllerStatic::RespondToLock(GetLock()->GetLockName(), k_lockCategory,
                                                                      &GetTransform(), GetObject().GetComponent<ImageGraphicProvider>())) {
        flow->PushState(response);
    }
    return true;
}

void FaceRecognitionFilterButton::SetFilter(const FilterDesc& in_desc, const std::string& in_nameAppendix) {
    // Once the lock has been answered, the old path, name, text and icon stay in place.
    if (CheckIsLocked()) return;
    m_filterPrefabPath = in_desc.PrefabPath;
    GetObject().SetName(in_desc.DisplayName);
    if (TextLocalisationMono* text = m_text.Get()) {
        if (in_nameAppendix.empty()) {
            text->SetText(in_desc.DisplayName);
        } else if (auto* label = text->GetObject().GetComponent<engine::Text>()) {
            // The localised name with the suffix (" 2" for the second archived customer).
            LocalisationService* localisation = GlobalDirector::Service<LocalisationService>();
            // The name is localised here and set on the label itself, because the suffix has to be
            // joined to the finished text, not to the key.
            label->SetText((localisation != nullptr ? localisation->GetLocalisedText(in_desc.DisplayName) : in_desc.DisplayName) +
                           in_nameAppendix);
        }
    }
    if (UISpriteSetter* icon = m_icon.Get()) {
        icon->GetObject().SetActive(!in_desc.ImageKey.empty());
        if (!in_desc.ImageKey.empty()) icon->SetSprite(in_desc.ImageKey);
        // The purchase dialog of a locked filter shows the same icon.
        if (auto* graphic = GetObject().GetComponent<ImageGraphicProvider>()) {
            graphic->m_atlas = icon->m_atlas;
            graphic->m_key = in_desc.ImageKey;
        }
    }
}

void FaceRecognitionFilterButton::SetEnable(bool in_enabled) {
    if (in_enabled == m_isEnabled) return;
    // Stored before the lock check, so repeated calls with the same value return above and do not
    // push the lock's state again.
    m_isEnabled = in_enabled;
    if (in_enabled && IsLockLocked()) {
        FlowService* flow = SceneFlow();
        if (flow != nullptr && flow->IsReadyForStateChange()) {
            if (auto response = FALockedButtonControllerStatic::RespondToLock(GetLock()->GetLockName(), k_lockCategory,
                                                                              &GetTransform(), GetObject().GetComponent<ImageGraphicProvider>())) {
                flow->PushState(response);
            }
        }
        // A locked button clears the service's current filter and returns before its size and
        // background change.
        if (m_service != nullptr && m_service->CurrentFilterPath()) m_service->SetFilter(std::nullopt);
        return;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (in_enabled) {
        if (rect != nullptr) rect->SetSizeDelta({320.0f, 320.0f});
        if (UISpriteSetter* background = m_background.Get()) background->SetSprite(k_spriteFilterEnabled);
        // Comparing first avoids setting a filter that is already current.
        if (m_service != nullptr && m_service->CurrentFilterPath() != m_filterPrefabPath) m_service->SetFilter(m_filterPrefabPath);
    } else {
        if (rect != nullptr) rect->SetSizeDelta({280.0f, 280.0f});
        if (UISpriteSetter* background = m_background.Get()) background->SetSprite(k_spriteFilterDisabled);
        // Dropping the hold keeps OnFrame from starting a recording on a button that is no longer
        // enabled.
        m_holding = false;
        if (m_isRecording) EndRecording();
    }
}

void FaceRecognitionFilterButton::EndRecording() {
    m_isRecording = false;
    if (m_service != nullptr) m_service->StopRecording();
    SetRecordingProgress(1.0f);
}

void FaceRecognitionFilterButton::SetRecordingProgress(float in_progress) {
    // The fill runs backwards: progress 0 shows a full image, 0.25 leaves 0.75, and 1 or more
    // empties it, which is how EndRecording clears it.
    if (engine::Image* image = m_recording.Get()) image->m_fillAmount = 1.0f - std::clamp(in_progress, 0.0f, 1.0f);
}

void FaceRecognitionFilterButton::OnPointerDown(engine::PointerEventData&) {
    if (!m_isEnabled || m_service == nullptr || m_service->State() != FaceRecognitionService::ServiceState::RUNNING) return;
    // A hold counts only while this button's filter is current, so pressing an unselected button
    // cannot lead to a recording.
    if (m_service->CurrentFilterPath() != m_filterPrefabPath) return;
    m_holding = true;
    m_holdTime = 0.0f;
}

void FaceRecognitionFilterButton::OnPointerUp(engine::PointerEventData& io_event) {
    // Cleared before the checks, so a release ends the hold on every path.
    m_holding = false;
    if (!m_isEnabled || m_service == nullptr || CheckIsLocked()) return;
    const auto state = m_service->State();
    // RECORDING is let through as well, since the release is what stops a recording.
    if (state != FaceRecognitionService::ServiceState::RUNNING && state != FaceRecognitionService::ServiceState::RECORDING) return;
    // Comes before the IsOver test: a finger that slid off the button still ends the recording.
    if (m_isRecording) {
        EndRecording();
        return;
    }
    if (!IsOver(io_event, GetObject())) return;  // released away: nothing
    // A tap takes a picture when the filter is already current; otherwise it only selects the
    // filter.
    if (m_service->CurrentFilterPath() == m_filterPrefabPath) {
        m_service->TakePicture();
    } else {
        m_service->SetFilter(m_filterPrefabPath);
    }
}

void FaceRecognitionFilterButton::OnFrame() {
    const float now = GetWorld().GetClock().GetTime();
    if (m_holding) {
        m_holdTime += GetWorld().GetClock().GetDeltaTime();
        if (m_holdTime >= k_recordingActivationTime) {
            // Cleared so that one hold starts at most one recording. Where recording is not
            // supported, m_isRecording stays false and the release is handled as a tap.
            m_holding = false;
            if (m_service != nullptr && FaceRecognitionNative::IsRecordingSupported()) {
                m_isRecording = true;
                m_service->StartRecording();
                m_recordingStartTime = now;
                SetRecordingProgress(0.0f);
            }
        }
    }
    // Half the maximum duration gives 0.5; longer times are clamped in SetRecordingProgress, and
    // this line does not stop the recording.
    if (m_isRecording) SetRecordingProgress((now - m_recordingStartTime) / FaceRecognitionService::k_maxRecordingDuration);
}

// A hold interrupted by disabling would otherwise go on counting when frames run again.
void FaceRecognitionFilterButton::OnDisabled() { m_holding = false; }

FlowActionResult FASelectSelfie::FASelectSelfieStatic::Execute(FlowState&, FaceRecognitionFilterButton* in_button) {
    engine::World* world = engine::World::Current();
    FaceRecognitionFiltersList* list = world != nullptr ? world->FindComponent<FaceRecognitionFiltersList>() : nullptr;
    // Without a world, a filter list or a button on the action's object nothing is selected.
    if (list == nullptr || in_button == nullptr) return FlowActionResult::NOT_EXECUTED;
    list->SelectFilter(*in_button);
    return FlowActionResult::EXECUTED_EXCLUSIVE;
}

FlowActionResult FASelectSelfie::Execute(FlowState& in_state) {
    return FASelectSelfieStatic::Execute(in_state, GetObject().GetComponent<FaceRecognitionFilterButton>());
}

} // namespace game
