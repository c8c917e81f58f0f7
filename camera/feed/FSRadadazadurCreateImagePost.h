#pragma once
// Stand-in of the photo feed's image-post state until the feed is built: a modal that shows the
// new picture over the screen it came from, closed with its button or the back key. It owns
// the picture and destroys it when it is dismissed. Main thread.

#include "flow/FlowState.h"

#include <memory>

namespace engine {
class Texture;
}

namespace game {

class FSRadadazadurCreateImagePost final : public FlowState {
public:
    enum class ImageType { Selfie = 0, Salon = 1, Event = 2 };
    static constexpr const char* k_templatePath = "Prefabs/UI/UIRadadazadurCreateImagePost";

    FSRadadazadurCreateImagePost(ImageType in_type, std::shared_ptr<engine::Texture> in_picture);

    FlowStateType GetFlowStateType() const override { return FlowStateType::NONE; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    ImageType GetImageType() const { return m_type; }
    const std::shared_ptr<engine::Texture>& GetPicture() const { return m_picture; }
    // "CloseButton" closes the post.
    FlowActionResult HandleCustomInteraction(UIInteractionController& in_controller) override;
    FlowActionResult HandleBackCommand() override;

protected:
    std::string GetUITemplatePath() const override { return k_templatePath; }
    void StartPresentingState() override;
    void StartDismissedState() override;

private:
    FlowActionResult Close();

    ImageType m_type;
    std::shared_ptr<engine::Texture> m_picture;
    bool m_shown = false;  // the life cycle starts dismissed: only a dismissal after showing ends it
};

} // namespace game
