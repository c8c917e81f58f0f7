#pragma once
// The feed screen: the store's posts newest first, each in a photo frame with the customer, a
// likes line and, for a video, a play button. The list follows the finger, glides on after a
// flick, resists past its ends and springs back, and reuses a screenful of post views (one
// more than fit) instead of making one per post. Opened by the feed buttons, after a post and
// after the event; "quit" pops it, or after the event goes on to the character select. Also
// the feed buttons' actions. Main thread only.

#include "camera/feed/Radadazadur.h"
#include "camera/feed/RadadazadurWidgets.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "flow/FlowState.h"
#include "flow/IFlowAction.h"
#include "flow/UIBMonoAnimated.h"

#include <glm/glm.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
}

namespace game {

class FAMoviePlay;
class IFlowActionCommand;
class TextLocalisationMono;

class FSRadadazadur : public FlowState {
public:
    enum class LaunchPath { FROM_EVENT = 0, FROM_STANDARD = 1 };
    static constexpr const char* k_name = "Radadazadur";
    static constexpr const char* k_templatePath = "Prefabs/Radadazadur/UIRadadazadur";

    explicit FSRadadazadur(LaunchPath in_launchPath) : FSRadadazadur(false, in_launchPath) {}
    FSRadadazadur(bool in_goToCharSelectOnClose, LaunchPath in_launchPath);

    // Runs in_command on this state once it is active, after those queued before.
    void AddFAIntent(std::unique_ptr<IFlowActionCommand> in_command);

    bool AllowOtherStatesToPresentDuringDismissal() override { return true; }
    FlowActionResult HandleGenericMessage(const std::string& in_message) override;
    FlowActionResult HandleBackCommand() override { return HandleGenericMessage("quit"); }
    FlowStateType GetFlowStateType() const override { return FlowStateType::RADADAZADUR; }
    FlowStateLayer GetFlowStateLayer() const override { return FlowStateLayer::MODAL; }
    LaunchPath GetLaunchPath() const { return m_launchPath; }

protected:
    std::string GetUITemplatePath() const override { return k_templatePath; }
    void StartPresentingState() override;
    void StartActiveState() override;

private:
    LaunchPath m_launchPath;
    bool m_goToCharSelectOnClose;
    std::deque<std::unique_ptr<IFlowActionCommand>> m_FAIntents;
};

// One post in the feed.
class UIRadadazadurPost final : public UIRadadazadurFrame {
public:
    static constexpr const char* k_likesKey = "POST_LIKES";
    static constexpr const char* k_defaultLikesKey = "BRAND_NAME";
    engine::Ref<TextLocalisationMono> m_likesText;  // serialised
    engine::Ref<FAMoviePlay> m_playAction;           // serialised

    static void DescribeFields(engine::FieldList<UIRadadazadurPost>& out_fields);
    // Shows a post (the previous post's picture unloaded); none empties the view.
    void SetPost(std::optional<Radadazadur::Post> in_post);
    const std::optional<Radadazadur::Post>& Post() const { return m_post; }

private:
    std::optional<Radadazadur::Post> m_post;
    std::string m_likes;  // the likes parameter, reused
};

// The scrolling list of posts.
class UIRadadazadurFeed final : public engine::Component,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler {
public:
    static constexpr float k_scrollFriction = 0.9f;
    static constexpr float k_scrollBoundary = 0.2f;
    static constexpr float k_scrollVelocityThreshold = 1.0f;
    static constexpr float k_springTime = 0.1f;
    static constexpr const char* k_postPrefabPath = "Prefabs/Radadazadur/UIRadadazadurPost";

    engine::Ref<engine::SceneObject> m_content;     // serialised
    engine::Ref<engine::SceneObject> m_viewport;    // serialised
    engine::Ref<engine::SceneObject> m_noPostsText; // serialised

    static void DescribeFields(engine::FieldList<UIRadadazadurFeed>& out_fields);

    void Spawn();
    void Despawn();
    void DeletePost(UIRadadazadurPost& in_view);
    bool CanScroll() const;
    void OnBeginDrag(engine::PointerEventData& io_event) override;
    void OnDrag(engine::PointerEventData& io_event) override;
    void OnEndDrag(engine::PointerEventData& io_event) override;
    // One frame of recycling, glide, spring and easing (the frame loop calls it with the
    // GAME_UNSCALED step).
    void Step(float in_dt);

    // The drag's target after a movement of in_delta: one to one inside the soft bounds,
    // damped between a soft and its hard bound, stopped at the hard bound.
    static float DragTarget(float in_target, float in_delta, glm::vec2 in_soft, glm::vec2 in_hard);

    std::span<const engine::Ref<UIRadadazadurPost>> GetViews() const { return m_posts; }
    std::size_t GetPostCount() const { return m_postData.size(); }
    int GetPostIndex() const { return m_postIndex; }
    float GetTarget() const { return m_target; }
    float GetVelocity() const { return m_velocity; }
    float GetPostHeight() const { return m_postHeight; }
    glm::vec2 GetSoftBoundary() const { return m_softBoundary; }
    glm::vec2 GetHardBoundary() const { return m_hardBoundary; }
    bool IsDragging() const { return m_isDragging; }

protected:
    void OnFrame() override;

private:
    float DragDelta(const engine::PointerEventData& in_event) const;
    engine::RectTransform* Content() const;
    engine::RectTransform* Viewport() const;
    float ContentY() const;
    void SetContentY(float in_y);
    UIRadadazadurPost* FindView(std::size_t in_postIndex) const;
    // min(posts, ceil(viewport height / post height) + 1).
    std::size_t ViewCount(float in_viewportHeight) const;

    std::vector<Radadazadur::Post> m_postData;
    std::vector<engine::Ref<UIRadadazadurPost>> m_posts;
    int m_postIndex = 0;
    float m_postHeight = 0.0f;
    float m_postOffset = 0.0f;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    bool m_isDragging = false;
    float m_target = 0.0f;
    float m_velocity = 0.0f;
    glm::vec2 m_softBoundary{0.0f};
    glm::vec2 m_hardBoundary{0.0f};
};

// The feed's screen: builds the views when presenting, destroys them when dismissed.
class UIRadadazadur final : public UIBMonoAnimated {
public:
    static constexpr const char* k_name = "UIRadadazadur";
    static void DescribeFields(engine::FieldList<UIRadadazadur>& out_fields);
    UIRadadazadurFeed* GetFeed() const;

protected:
    void StartInitializationState() override;
    void StartPresentingState() override;
    void StartDismissedState() override;
};

// An immediate ad, then the feed pushed over the current state.
class FARadadazadurPush final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FARadadazadurPush>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

// The feed in place of the top state.
class FARadadazadurLaunchRadadazadur final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FARadadazadurLaunchRadadazadur>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

// Outside the selfie scene, an immediate ad when a post screen closes.
class FARadadazadurClosePost final : public engine::Component, public IFlowActionMono {
public:
    static void DescribeFields(engine::FieldList<FARadadazadurClosePost>&) {}
    FlowActionResult Execute(FlowState& in_state) override;
};

} // namespace game
