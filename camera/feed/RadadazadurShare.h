#pragma once
// Sharing a feed post: the share button's action hands the post's picture (or video) to the
// share service and, only when the service took the file, reports the share and counts it.
// The share panels of both post screens carry these buttons. Main thread only.

#include "camera/feed/Radadazadur.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/EnumNames.h"
#include "flow/IFlowAction.h"
#include "framework/tween/FloatTween.h"

#include <span>
#include <string>

namespace engine {
class CanvasGroup;
template <class T> class FieldList;
}

namespace game {

class FARadadazadurSharePost final : public engine::Component, public IFlowActionMono {
public:
    // FACEBOOK passes nothing to a share service: the panels show no button of that type.
    enum class ShareType { GENERIC = 0, FACEBOOK = 1 };
    ShareType m_shareType = ShareType::GENERIC;  // serialised

    static void DescribeFields(engine::FieldList<FARadadazadurSharePost>& out_fields);
    void SetPostData(const Radadazadur::PostData& in_post) { m_postData = in_post; }
    ShareType GetShareType() const { return m_shareType; }
    FlowActionResult Execute(FlowState& in_state) override;

    // Shares in_post; reports and counts the share only when the share service took the file.
    // NOT_EXECUTED when nothing was shared.
    static FlowActionResult Execute(const Radadazadur::PostData& in_post, ShareType in_type);
    // "selfie|creepogram_photo|video_<character name or none>".
    static std::string ShareLabel(std::string_view in_sceneName, bool in_isVideo, int in_character);
    static void SendShareMetrics(const Radadazadur::PostData& in_post, ShareType in_type, bool in_isVideo);

private:
    Radadazadur::PostData m_postData;
};

struct RadadazadurShare {
    static constexpr const char* k_shareIcon = "Icon_RadadazadurShare";
    // Gives every share button the post; a button of a type that shares nothing is hidden.
    static void PrepareActions(std::span<const engine::Ref<FARadadazadurSharePost>> in_actions, const Radadazadur::PostData& in_post);
    // Hides a panel, or shows it: alpha and whether it takes taps.
    static void SetPanel(engine::CanvasGroup* io_group, float in_alpha, bool in_input);
};

// The share panel fading in over 0.6 s while the confirm button fades out.
class RadadazadurSharePanelFade {
public:
    void Start();
    // One frame; true on the frame the fade ends.
    bool Step(float in_dt, engine::CanvasGroup* io_sharePanel, engine::CanvasGroup* io_confirmButton);

private:
    FloatTween m_tween;
    bool m_running = false;
};

} // namespace game

ENGINE_ENUM_NAMES(game::FARadadazadurSharePost::ShareType, GENERIC, FACEBOOK);
