#pragma once
// The image-post screen: the new picture in a photo frame with the customer, a sticker picker
// whose stickers the player drags onto the picture (moved with one finger, turned and scaled
// with two, dropped off the picture to remove them), and the confirm button that writes the
// picture (stickers burnt in) as a PNG, adds it to the feed, copies it to the gallery and goes
// on to the share panel (players over the age limit) or the feed. The state owns its screen
// from construction; the screen owns the picture and destroys it when dismissed. Main thread.

#include "camera/feed/Radadazadur.h"
#include "camera/feed/RadadazadurShare.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "engine/core/Ref.h"
#include "flow/FlowState.h"
#include "flow/UIBMonoAnimated.h"
#include "framework/tween/FloatTween.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class RectTransform;
class SceneObject;
class Texture;
}

namespace game {

class FAEventLaunchRadadazadur;
class UISpriteSetter;

// One gesture sample in the canvas's space: the pointer and, with two fingers, the vector
// between them, its angle (doubled, degrees) and its length (hundredths).
struct StickerGestureSample {
    glm::vec2 position{0.0f};
    glm::vec2 gesture{0.0f};
    float rotation = 0.0f;
    float scale = 0.0f;

    static StickerGestureSample Create(glm::vec2 in_position, std::span<const glm::vec2> in_touches);
};

class UIRadadazadurCreateImagePost final : public UIBMonoAnimated {
public:
    // Salon names the character photo of the salon's camera tool.
    enum class ImageType { Selfie = 0, Character = 1, Salon = Character };
    static constexpr const char* k_name = "UIRadadazadurCreateImagePost";
    static constexpr const char* k_stickerPrefabPath = "Prefabs/Radadazadur/Sticker";
    static constexpr const char* k_pickerPrefabPath = "Prefabs/Radadazadur/UIStickerPicker";
    static constexpr float k_sqrPositionThreshhold = 0.01f;
    static constexpr glm::vec2 k_positionOffset{0.0f, 1.5f};
    static constexpr int k_compositeHeight = 1024;
    static constexpr int k_compositeSamples = 8;

    engine::Ref<UIRadadazadurFrame> m_frame;                       // serialised
    engine::Ref<engine::SceneObject> m_aspectRatioContainer;       // serialised
    engine::Ref<engine::SceneObject> m_stickersContent;            // serialised
    engine::Ref<engine::SceneObject> m_stickersPanel;              // serialised
    engine::Ref<engine::CanvasGroup> m_confirmButton;              // serialised
    engine::Ref<engine::CanvasGroup> m_sharePanel;                 // serialised
    std::vector<engine::Ref<FARadadazadurSharePost>> m_shareActions;  // serialised
    engine::Ref<UISpriteSetter> m_shareIcon;                       // serialised
    engine::Ref<FAEventLaunchRadadazadur> m_eventLaunchRadadazadur;  // serialised: the event's screen only

    static void DescribeFields(engine::FieldList<UIRadadazadurCreateImagePost>& out_fields);

    void SetImage(std::shared_ptr<engine::Texture> in_picture, ImageType in_type);
    void AddSticker(const RadadazadurSticker::Data& in_data);
    void ConfirmPost();
    void ShowSharePanel(const Radadazadur::PostData& in_post);
    void ClearStickers();
    engine::SceneObject* GetAspectRatioContainer() const { return m_aspectRatioContainer.Get(); }
    std::span<const engine::Ref<RadadazadurSticker>> GetStickers() const { return m_stickers; }
    bool IsConfirmed() const { return m_confirmed; }

    // The sticker under a canvas point, the last placed first; null when none.
    RadadazadurSticker* HitSticker(glm::vec3 in_point) const;
    // One frame of the drag of the selected sticker toward a reading; dt from the GAME channel.
    void DragSelected(const StickerGestureSample& in_reading, float in_dt);
    // Releases the selected sticker: removed when no corner lies on the picture.
    void ReleaseSelected();
    void Select(RadadazadurSticker* in_sticker, const StickerGestureSample& in_reading);

protected:
    void OnFirstFrame() override;
    void StartInitializationState() override;
    void UpdateActiveState() override;
    void StartDismissedState() override;

private:
    void BuildPicker();
    void UpdatePointer(float in_dt);
    void StartComposite();
    void FinishComposite();
    // Writes the picture, stores the post and goes on; on failure an alert and the screen stays.
    void WritePost(engine::Texture& in_picture);
    // The alert; the confirm button takes input again.
    void FailConfirm();
    void SetConfirmInput(bool in_enabled);
    engine::Canvas* FindCanvas() const;

    std::shared_ptr<engine::Texture> m_picture;
    std::vector<engine::Ref<RadadazadurSticker>> m_stickers;
    engine::Ref<RadadazadurSticker> m_selected;
    bool m_editing = false;
    StickerGestureSample m_previousInput;
    bool m_initialDismiss = true;
    bool m_confirmed = false;
    ImageType m_imageType = ImageType::Selfie;
    FloatTween m_stickerPanelTween;
    bool m_stickerPanelTweening = false;
    RadadazadurSharePanelFade m_sharePanelFade;
    // The composite waiting for the next frame: the copy and its camera.
    engine::Ref<engine::SceneObject> m_compositeCopy;
    engine::Ref<engine::SceneObject> m_compositeCamera;
    std::vector<glm::vec2> m_touches;
};

class FSRadadazadurCreateImagePost : public FlowState, public IFSRadadazadurCreatePost {
public:
    using ImageType = UIRadadazadurCreateImagePost::ImageType;
    static constexpr const char* k_templatePath = "Prefabs/Radadazadur/UIRadadazadurCreateImagePost";

    // The picture passes to the screen, which destroys it when dismissed.
    FSRadadazadurCreateImagePost(ImageType in_type, std::shared_ptr<engine::Texture> in_picture);
    explicit FSRadadazadurCreateImagePost(ImageType in_type);

    bool AllowOtherStatesToPresentDuringDismissal() override { return false; }
    FlowStateType GetFlowStateType() const override { return FlowStateType::RADADAZADUR_CREATE_IMAGE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    ImageType GetImageType() const { return m_imageType; }
    UIRadadazadurCreateImagePost* GetCreateUI() const { return m_createUI.Get(); }

    void CreateImagePost(std::shared_ptr<engine::Texture> in_picture);
    void AddSticker(const RadadazadurSticker::Data& in_data);
    void ConfirmPost() override;

protected:
    // A screen of another template (the event's); its UI is made here as well.
    FSRadadazadurCreateImagePost(ImageType in_type, std::string in_name, std::string in_templatePath);

    bool InstantiateUI() override;
    std::string GetUITemplatePath() const override { return m_templatePath; }
    void StartPresentingState() override;
    void StartActiveState() override;

private:
    ImageType m_imageType;
    std::string m_templatePath = k_templatePath;
    engine::Ref<UIRadadazadurCreateImagePost> m_createUI;
};

} // namespace game

