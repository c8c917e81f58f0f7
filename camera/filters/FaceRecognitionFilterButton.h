#pragma once
// One button of the Selfie filter list: the first tap selects its filter, a tap on the
// selected button takes a picture, a hold of 0.5 s records a video where recording is
// supported. Selection comes through the FASelectSelfie flow action beside it. Lives with its
// list in the Selfie scene; main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/EventInterfaces.h"
#include "flow/IFlowAction.h"

#include <optional>
#include <string>

namespace engine {
class Image;
}

namespace game {

class FaceRecognitionService;
class TextLocalisationMono;
class UILockedButtonStatusController;
class UISpriteSetter;

struct FilterDesc {
    std::string PrefabPath;
    std::string ImageKey;  // empty: no icon
    std::string LockName;
    std::string DisplayName;
    std::string Promo;     // empty: not in a promotion
};

class FaceRecognitionFilterButton final : public engine::Component, public engine::IPointerDownHandler,
                                          public engine::IPointerUpHandler {
public:
    static constexpr float k_recordingActivationTime = 0.5f;
    static constexpr const char* k_spriteFilterEnabled = "Icon_ClothesOn";
    static constexpr const char* k_spriteFilterDisabled = "Icon_ClothesOff";
    static constexpr const char* k_lockCategory = "SelfieFilters";

    // Serialised.
    engine::Ref<UISpriteSetter> m_background;
    engine::Ref<UISpriteSetter> m_icon;
    engine::Ref<TextLocalisationMono> m_text;
    engine::Ref<engine::Image> m_recording;

    static void DescribeFields(engine::FieldList<FaceRecognitionFilterButton>& out_fields);

    void SetService(FaceRecognitionService* in_service) { m_service = in_service; }
    void SetFilter(const FilterDesc& in_desc, const std::string& in_nameAppendix);
    void SetEnable(bool in_enabled);
    // Pushes the lock's answer and answers true when the button's lock is locked (and the flow
    // can take it).
    bool CheckIsLocked();
    void SetRecordingProgress(float in_progress);
    bool IsEnabled() const { return m_isEnabled; }
    const std::optional<std::string>& GetFilterPath() const { return m_filterPrefabPath; }

    void OnPointerDown(engine::PointerEventData& io_event) override;
    void OnPointerUp(engine::PointerEventData& io_event) override;

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    UILockedButtonStatusController* GetLock() const;
    bool IsLockLocked() const;
    void EndRecording();

    std::optional<std::string> m_filterPrefabPath;
    bool m_isEnabled = false;
    bool m_isRecording = false;
    bool m_holding = false;
    float m_holdTime = 0.0f;
    float m_recordingStartTime = 0.0f;
    FaceRecognitionService* m_service = nullptr;  // the scene's, set by the list; outlives the button
};

// The flow action beside each filter button: selects it in the scene's filter list.
class FASelectSelfie final : public engine::Component, public IFlowActionMono {
public:
    struct FASelectSelfieStatic {
        static FlowActionResult Execute(FlowState& in_state, FaceRecognitionFilterButton* in_button);
    };
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
