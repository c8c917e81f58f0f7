#pragma once
// The photobooth's two buttons. BackgroundTool scores and sounds each change of the backdrop
// while the accessorise section is current, and has the customer strike a new pose after each
// touch. CameraTool (a flow action) takes the picture: the customer and backdrop rendered off
// screen at 720 x 720, handed to the photo feed's post screen. The rendering and the post screen
// belong to the camera module, which fills SalonPictureSlot at start-up. Main thread only.

#include "hair/tools/HairTool.h"
#include "hair/tools/SalonPictureSlot.h"

#include "flow/FlowTypes.h"
#include "flow/IFlowAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <memory>
#include <optional>

namespace engine { class Canvas; class Texture; enum class CanvasRenderMode; }

namespace game {

class PhotoboothBackground;

class BackgroundTool final : public HairTool {
public:
    BackgroundTool();

    Tool HairToolType() const override { return Tool::BACKGROUND; }
    bool ShouldTrackDefaultUsageForMetrics() const override { return false; }
    void Activate() override;
    void Deactivate() override;
    void BeginInput() override {}
    void EndInput() override;
    std::string_view GetRewardName() const override { return "HairTool_Background"; }
    void OnBackgroundChanged();

private:
    engine::Ref<PhotoboothBackground> m_photoboothBackground;
    int m_handler = 0;
};

class CameraTool final : public engine::Component, public IFlowActionMono {
public:
    static constexpr int k_pictureSize = 720;
    static constexpr const char* k_rewardName = "HairTool_Camera";

    engine::Ref<engine::Canvas> m_backgroundCanvas;  // serialised, optional: the backdrop's canvas
    static void DescribeFields(engine::FieldList<CameraTool>& out_fields);

    // Starts the picture when the flow can change state (EXECUTED), else NOT_EXECUTED.
    FlowActionResult Execute(FlowState& in_state) override;
    bool IsTakingPicture() const { return m_step != Step::IDLE; }

protected:
    void OnFrame() override;

private:
    enum class Step { IDLE, CANVAS_SWITCHED, PICTURE_ASKED };
    void AskForPicture();
    void Finish();

    Step m_step = Step::IDLE;
    std::optional<engine::CanvasRenderMode> m_renderMode;
    std::shared_ptr<engine::Texture> m_picture;
};

} // namespace game
