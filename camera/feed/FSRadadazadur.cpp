/*
 * Runs the feed screen from entry to close: the state logs the visit and runs queued commands, the
 * screen asks the list to build and tear down its views, and the list scrolls them. Drag handlers
 * change just the scroll target and the velocity; the per-frame step then recycles views, applies
 * glide or spring and moves the content toward the target. The views show a window of the posts
 * that starts at m_postIndex, so the index, the views' posts and their sibling order must change
 * together. Spawn has to run before scrolling, since it measures the post height that the
 * recycling and the bounds depend on.
 */
#include "camera/feed/FSRadadazadur.h"

#include "camera/feed/RadadazadurDelete.h"
#include "camera/feed/RadadazadurHooks.h"
#include "camera/service/FaceRecognitionService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/data/UISpriteSetter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowService.h"
#include "flow/actions/FAMoviePlay.h"
#include "flow/actions/FAPopState.h"
#include "flow/actions/FlowActionSupport.h"
#include "framework/core/LocalDirector.h"
#include "framework/core/Time.h"
#include "framework/data/TextLocalisationMono.h"
#include "progress/activity/ActivityPublisherHooks.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A director that offers a FaceRecognitionService is what marks the selfie scene. With no director
// at all the answer is false, so callers go on to show their ad.
bool InSelfieScene() {
    LocalDirector* director = LocalDirector::GetInstance();
    return director != nullptr && director->GetService<FaceRecognitionService>() != nullptr;
}

// Null when the object has a plain transform instead of a rect, so callers have to check.
engine::RectTransform* RectOf(engine::SceneObject& in_object) { return dynamic_cast<engine::RectTransform*>(&in_object.GetTransform()); }

} // namespace

// --- State

FSRadadazadur::FSRadadazadur(bool in_goToCharSelectOnClose, LaunchPath in_launchPath)
    : FlowState(k_name, UIAcquisitionMethod::INSTANTIATE), m_launchPath(in_launchPath), m_goToCharSelectOnClose(in_goToCharSelectOnClose) {}

// Null commands are dropped here, which lets StartActiveState execute what it takes from the queue
// without a check.
void FSRadadazadur::AddFAIntent(std::unique_ptr<IFlowActionCommand> in_command) {
    if (in_command != nullptr) m_FAIntents.push_back(std::move(in_command));
}

void FSRadadazadur::StartPresentingState() {
    FlowState::StartPresentingState();
    // HandleGenericMessage ends the timer by building this same name again; change both together
    // or the timed event stays open.
    RadadazadurHooks::StartTimedEvent(std::string(k_name) + "_scene_duration");
    engine::World* world = engine::World::Current();
    const std::string scene = world != nullptr ? world->GetActiveSceneName() : std::string();
    // The source joins a launch prefix and the active scene, so a scene called "Shop" opened after
    // the event logs "guided_loop_Shop". Without a world just the prefix is logged.
    RadadazadurHooks::LogEvent("Creepogram_Entry", "Entry_Source",
                               (m_launchPath == LaunchPath::FROM_EVENT ? "guided_loop_" : "manual_") + scene);
}

void FSRadadazadur::StartActiveState() {
    FlowState::StartActiveState();
    while (!m_FAIntents.empty()) {
        // The command leaves the queue before it runs, so it may itself call AddFAIntent: the new
        // command goes to the back and runs in this same loop.
        std::unique_ptr<IFlowActionCommand> command = std::move(m_FAIntents.front());
        m_FAIntents.pop_front();
        command->Execute(*this);
    }
}

FlowActionResult FSRadadazadur::HandleGenericMessage(const std::string& in_message) {
    if (in_message != "quit") return FlowActionResult::NO_ACTION;
    RadadazadurHooks::EndTimedEvent(std::string(k_name) + "_scene_duration");
    if (!InSelfieScene()) RadadazadurHooks::ShowImmediateAd();
    if (m_goToCharSelectOnClose) {
        // Cleared before the scene change is requested, so a second "quit" reaching this state
        // pops it instead of asking for the scene again.
        m_goToCharSelectOnClose = false;
        return ActivityPublisherHooks::ChangeScene(*this, "CharacterSelect");
    }
    return FAPopStateStatic::Execute(*this);
}

// --- One post

void UIRadadazadurPost::DescribeFields(engine::FieldList<UIRadadazadurPost>& out_fields) {
    // The first three members are inherited from UIRadadazadurFrame; the last three are the post's
    // own or shared fields listed for the same view.
    out_fields.Add("m_image", &UIRadadazadurPost::m_image)
        .Add("m_characterIcon", &UIRadadazadurPost::m_characterIcon)
        .Add("m_characterName", &UIRadadazadurPost::m_characterName)
        .Add("m_likesText", &UIRadadazadurPost::m_likesText)
        .Add("m_playAction", &UIRadadazadurPost::m_playAction);
}

void UIRadadazadurPost::SetPost(std::optional<Radadazadur::Post> in_post) {
    // Must come before the assignment: m_post is the copy whose image this view asked for, and it
    // is overwritten on the next line. An empty post then clears the picture and returns, leaving
    // the name and likes texts as they were.
    if (m_post) m_post->Unload();
    m_post = std::move(in_post);
    if (!m_post) {
        SetTexture(nullptr);
        return;
    }
    SetCharacter(m_post->Data.character);
    SetTexture(m_post->GetImage());
    if (TextLocalisationMono* likes = m_likesText.Get()) {
        if (m_post->Data.isUserGenerated) {
            m_likes = std::to_string(m_post->GetLikes());
            // The span points at m_likes, a member, so the text it refers to stays alive after
            // this call.
            likes->SetText(k_likesKey, std::span<const std::string>(&m_likes, 1));
        } else {
            likes->SetText(k_defaultLikesKey);
        }
    }
    // Only the player's own posts can be deleted: the album's packaged posts show no bin.
    if (auto* remove = GetObject().GetComponentInChildren<FARadadazadurDeletePost>(true)) remove->GetObject().SetActive(m_post->Data.isUserGenerated);
    if (FAMoviePlay* play = m_playAction.Get()) {
        // Set for pictures too, as an empty path, so a recycled view does not keep the previous
        // post's video.
        play->SetMoviePath(m_post->Data.videoPath.value_or(std::string()));
        play->GetObject().SetActive(m_post->IsVideo);
    }
}

// --- The list

void UIRadadazadurFeed::DescribeFields(engine::FieldList<UIRadadazadurFeed>& out_fields) {
    out_fields.Add("m_content", &UIRadadazadurFeed::m_content)
        .Add("m_viewport", &UIRadadazadurFeed::m_viewport)
        .Add("m_noPostsText", &UIRadadazadurFeed::m_noPostsText);
}

engine::RectTransform* UIRadadazadurFeed::Content() const { return m_content.Get() != nullptr ? RectOf(*m_content.Get()) : nullptr; }

engine::RectTransform* UIRadadazadurFeed::Viewport() const { return m_viewport.Get() != nullptr ? RectOf(*m_viewport.Get()) : nullptr; }

float UIRadadazadurFeed::ContentY() const {
    const engine::RectTransform* content = Content();
    return content != nullptr ? content->GetAnchoredPosition().y : 0.0f;
}

void UIRadadazadurFeed::SetContentY(float in_y) {
    if (engine::RectTransform* content = Content()) content->SetAnchoredPosition({content->GetAnchoredPosition().x, in_y});
}

// Copies the store's posts, then makes the views. An early return leaves m_posts empty, and that
// is the state OnFrame and CanScroll test for to keep the feed still.
void UIRadadazadurFeed::Spawn() {
    m_postData = Radadazadur::GetInstance().GetPosts();
    engine::RectTransform* content = Content();
    engine::RectTransform* viewport = Viewport();
    if (m_postData.empty() || content == nullptr || viewport == nullptr) return;
    if (engine::SceneObject* none = m_noPostsText.Get()) none->SetActive(false);
    engine::World& world = GetWorld();
    const auto* layout = content->GetObject().GetComponent<engine::VerticalLayoutGroup>();
    const float h = viewport->GetRect().m_size.y;
    m_postOffset = layout != nullptr ? layout->m_padding.z : 0.0f;
    m_postIndex = 0;
    m_postHeight = 0.0f;
    // The first view tells the height of every view; as many follow as fill the viewport and one more.
    for (std::size_t i = 0; i < m_postData.size() && (i == 0 || i < ViewCount(h)); ++i) {
        engine::SceneObject* copy = world.Instantiate(k_postPrefabPath, &content->GetObject());
        auto* view = copy != nullptr ? copy->GetComponent<UIRadadazadurPost>() : nullptr;
        if (view == nullptr) {
            if (copy != nullptr) world.Destroy(*copy);
            break;  // logged by the instantiation, or a template without a post view
        }
        // ViewCount divides by m_postHeight, which is zero until this block has run; the loop
        // condition therefore lets index 0 through without calling it.
        if (i == 0) {
            const auto* element = copy->GetComponent<engine::LayoutElement>();
            const engine::RectTransform* rect = RectOf(*copy);
            // The layout element's preferred height wins when it is positive; otherwise the rect's
            // own height is used, or zero without a rect.
            const float preferred = element != nullptr && element->m_preferredSize.y > 0.0f ? element->m_preferredSize.y
                                    : rect != nullptr                                       ? rect->GetSizeDelta().y
                                                                                            : 0.0f;
            // The distance from one post to the next, not just the view's height: a 480 high view
            // with spacing 20 gives 500. Recycling shifts the scroll by exactly this amount.
            m_postHeight = (layout != nullptr ? layout->m_spacing : 0.0f) + preferred;
            if (m_postHeight <= 0.0f) {
                engine::Log::Warning("UIRadadazadurFeed::Spawn", "the post view '{}' has no height; the feed shows nothing", k_postPrefabPath);
                world.Destroy(*copy);
                return;
            }
            m_posts.reserve(ViewCount(h));
        }
        copy->SetName(copy->GetName() + "-" + std::to_string(i));
        view->SetPost(m_postData[i]);
        copy->SetActive(true);
        m_posts.emplace_back(view);
    }
    // Bounds cover the views, not the whole post list, because recycling keeps the target within
    // the window. With offset 20, post height 500, 4 views and a viewport of 1200, the soft end is
    // 20 + 500 * 4 * 1.1 - 1200 = 1020, and the hard bounds are -240 and 1260.
    m_softBoundary = {0.0f, m_postOffset + m_postHeight * static_cast<float>(m_posts.size()) * 1.1f - h};
    m_hardBoundary = {-k_scrollBoundary * h, m_softBoundary.y + k_scrollBoundary * h};
    m_target = 0.0f;
    m_velocity = 0.0f;
    SetContentY(0.0f);
    m_canvasGroup = content->GetObject().AddComponent<engine::CanvasGroup>();
}

void UIRadadazadurFeed::Despawn() {
    for (const engine::Ref<UIRadadazadurPost>& ref : m_posts) {
        if (UIRadadazadurPost* view = ref.Get()) {
            // Emptying the view first unloads its picture; destroying the object comes after.
            view->SetPost(std::nullopt);
            GetWorld().Destroy(view->GetObject());
        }
    }
    m_posts.clear();
    m_postData.clear();
    m_isDragging = false;
    m_target = 0.0f;
    m_velocity = 0.0f;
    // The group sits on the content object, which outlives the views, so it has to be removed by
    // hand or the next Spawn would add another.
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) GetWorld().Destroy(*group);
    m_canvasGroup.Reset();
}

// The feed must itself be the top state and fully ACTIVE, so drags do nothing during its
// transitions or while another state lies over it.
bool UIRadadazadurFeed::CanScroll() const {
    if (m_posts.empty()) return false;
    FlowService* flow = FindSceneFlowService("UIRadadazadurFeed::CanScroll");
    FlowState* top = flow != nullptr ? flow->GetActiveStackState() : nullptr;
    return top != nullptr && top->GetCurrentState() == FlowStateFSM::State::ACTIVE && dynamic_cast<FSRadadazadur*>(top) != nullptr;
}

float UIRadadazadurFeed::DragDelta(const engine::PointerEventData& in_event) const {
    const engine::RectTransform* viewport = Viewport();
    if (viewport == nullptr) return 0.0f;
    // The overlay canvas's world space is the screen's.
    const glm::vec3 now = viewport->InverseTransformPoint(glm::vec3(in_event.m_position, 0.0f));
    // Both ends of the movement are converted and then subtracted, giving a distance in the
    // viewport's own units: on a canvas scaled by 2, a 40 pixel move counts as 20. The viewport is
    // used because the content itself moves.
    const glm::vec3 before = viewport->InverseTransformPoint(glm::vec3(in_event.m_position - in_event.m_delta, 0.0f));
    return now.y - before.y;
}

// Example with soft bounds 0 and 1000 and hard bounds -200 and 1200: from target 0, a delta of
// -100 gives p = -100, halfway to the hard bound, so t = 0.5 and the result is -50. At or past a
// hard bound t is 1 and the old target comes back unchanged. Equal soft and hard bounds skip the
// division.
float UIRadadazadurFeed::DragTarget(float in_target, float in_delta, glm::vec2 in_soft, glm::vec2 in_hard) {
    const float p = in_target + in_delta;
    const float top = in_hard.x != in_soft.x ? (p - in_soft.x) / (in_hard.x - in_soft.x) : 0.0f;
    const float bottom = in_hard.y != in_soft.y ? (p - in_soft.y) / (in_hard.y - in_soft.y) : 0.0f;
    const float t = std::clamp(std::max(top, bottom), 0.0f, 1.0f);
    return p + (in_target - p) * t;
}

void UIRadadazadurFeed::OnBeginDrag(engine::PointerEventData&) {
    // Decided once per drag: if scrolling is refused here, the later drag and end events are
    // ignored as well.
    m_isDragging = CanScroll();
    if (!m_isDragging) return;
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) group->m_blocksRaycasts = false;
    // Touching the list stops a glide that is still running.
    m_velocity = 0.0f;
}

void UIRadadazadurFeed::OnDrag(engine::PointerEventData& io_event) {
    if (!m_isDragging) return;
    m_target = DragTarget(m_target, DragDelta(io_event), m_softBoundary, m_hardBoundary);
}

void UIRadadazadurFeed::OnEndDrag(engine::PointerEventData& io_event) {
    if (!m_isDragging) return;
    // The last event's movement becomes the glide speed in units per frame, not per second: Step
    // adds it without the time step.
    m_velocity = DragDelta(io_event);
    m_isDragging = false;
    if (engine::CanvasGroup* group = m_canvasGroup.Get()) group->m_blocksRaycasts = true;
}

// Needs a positive m_postHeight. A viewport of 1200 and posts of 500 give 3 + 1 = 4 views; with
// just 2 posts the result is 2.
std::size_t UIRadadazadurFeed::ViewCount(float in_viewportHeight) const {
    return std::min(m_postData.size(), static_cast<std::size_t>(std::ceil(in_viewportHeight / m_postHeight)) + 1);
}

// Recycling gives views new posts without reordering m_posts, so a view's position there says
// nothing about its post. The timestamp is the key; if two shown posts shared one, the first view
// in m_posts would be returned.
UIRadadazadurPost* UIRadadazadurFeed::FindView(std::size_t in_postIndex) const {
    if (in_postIndex >= m_postData.size()) return nullptr;
    const int64_t key = m_postData[in_postIndex].Data.timestamp;
    for (const engine::Ref<UIRadadazadurPost>& ref : m_posts) {
        UIRadadazadurPost* view = ref.Get();
        if (view != nullptr && view->Post() && view->Post()->Data.timestamp == key) return view;
    }
    return nullptr;
}

void UIRadadazadurFeed::OnFrame() {
    if (!m_posts.empty()) Step(Time::GetDeltaTime(TimeChannel::GAME_UNSCALED));
}

void UIRadadazadurFeed::Step(float in_dt) {
    float y = ContentY();
    const int views = static_cast<int>(m_posts.size());
    const int posts = static_cast<int>(m_postData.size());
    // 1. At most one view changes post a frame.
    if (m_target > m_postOffset + m_postHeight && m_postIndex + views < posts) {
        // The topmost view has scrolled out, so it takes the post after the window and moves to
        // the end. With 4 views at index 0, the view of post 0 gets post 4. The layout then moves
        // up by one post height, and taking that height off both target and y keeps the picture
        // still: offset 20, height 500, target 530 becomes 30, which is not below 20 and so does
        // not trigger the reverse case.
        if (UIRadadazadurPost* view = FindView(static_cast<std::size_t>(m_postIndex))) {
            view->SetPost(m_postData[static_cast<std::size_t>(m_postIndex + views)]);
            view->GetObject().GetTransform().SetAsLastSibling();
            ++m_postIndex;
            m_target -= m_postHeight;
            y -= m_postHeight;
        }
    } else if (m_target < m_postOffset && m_postIndex > 0) {
        // The mirror case: the view of the window's last post takes the post before the window and
        // goes first. A target of 10 becomes 510, still under the 520 that would recycle the other
        // way.
        if (UIRadadazadurPost* view = FindView(static_cast<std::size_t>(m_postIndex + views - 1))) {
            view->SetPost(m_postData[static_cast<std::size_t>(m_postIndex - 1)]);
            view->GetObject().GetTransform().SetAsFirstSibling();
            --m_postIndex;
            m_target += m_postHeight;
            y += m_postHeight;
        }
    }
    // 2. Glide on after a flick, or spring back inside the soft bounds.
    if (!m_isDragging) {
        if (std::abs(m_velocity) > k_scrollVelocityThreshold) {
            if (m_target < m_softBoundary.x) {
                // The further past the soft bound, the more speed is lost: with soft 0, hard -240
                // and target -60 a quarter of the way is used up, so the velocity is multiplied by
                // 0.75. At the hard bound it becomes zero.
                m_velocity *= 1.0f - (m_target - m_softBoundary.x) / (m_hardBoundary.x - m_softBoundary.x);
            } else if (m_target > m_softBoundary.y) {
                m_velocity *= 1.0f - (m_target - m_softBoundary.y) / (m_hardBoundary.y - m_softBoundary.y);
            }
            m_target += m_velocity;
            m_velocity *= k_scrollFriction;
            // The spring branches below run just when the velocity is at or under the threshold,
            // so a flick past the end finishes before the list is pulled back.
            if (std::abs(m_velocity) <= k_scrollVelocityThreshold) m_velocity = 0.0f;
        } else if (m_target < m_softBoundary.x) {
            // Covers in_dt / k_springTime of the remaining distance: at 1/60 s that is a sixth, so
            // a target of -60 moves to -50.
            m_target += (m_softBoundary.x - m_target) * in_dt / k_springTime;
        } else if (m_target > m_softBoundary.y) {
            m_target += (m_softBoundary.y - m_target) * in_dt / k_springTime;
        }
    }
    // 3. The content eases toward the target.
    m_target = std::clamp(m_target, m_hardBoundary.x, m_hardBoundary.y);
    // Starts from y, which holds any recycling shift, rather than from the content's current
    // position; otherwise the list would jump by a post height.
    SetContentY(y + (m_target - y) * in_dt / k_springTime);
}

void UIRadadazadurFeed::DeletePost(UIRadadazadurPost& in_view) {
    // If the store refuses the deletion, the views and the post list stay untouched.
    if (!in_view.Post() || !Radadazadur::GetInstance().DeletePost(in_view.Post()->Data.timestamp)) return;
    m_postData = Radadazadur::GetInstance().GetPosts();
    if (engine::SceneObject* none = m_noPostsText.Get()) none->SetActive(m_postData.empty());
    const int views = static_cast<int>(m_posts.size());
    const int posts = static_cast<int>(m_postData.size());
    if (posts < views) {
        in_view.SetPost(std::nullopt);  // its post has gone: nothing left to unload
        // Destroys in_view along with the others, so it must not be used after this. Spawn starts
        // again from the newest post, or returns early when none are left, with the no-posts text
        // already shown above.
        Despawn();
        Spawn();
        return;
    }
    // The view's post has gone from the store: the other views' records stay as they are.
    if (m_postIndex > 0 && posts < views + m_postIndex) {
        // The window would now run past the end, so it slides back by one. With 6 posts, 4 views
        // and index 2, a deletion leaves 5 posts; the index becomes 1 and the freed view shows
        // post 1 at the top.
        --m_postIndex;
        in_view.SetPost(m_postData[static_cast<std::size_t>(m_postIndex)]);
        in_view.GetObject().GetTransform().SetAsFirstSibling();
    } else {
        // The posts behind the deleted one moved up an index, so the window's last slot is the one
        // without a view. With 7 posts left, 4 views and index 2, the freed view takes post 5.
        in_view.SetPost(m_postData[static_cast<std::size_t>(views + m_postIndex - 1)]);
        in_view.GetObject().GetTransform().SetAsLastSibling();
    }
}

// --- Screen

void UIRadadazadur::DescribeFields(engine::FieldList<UIRadadazadur>& out_fields) {
    out_fields.Add("m_UIContainer", &UIRadadazadur::m_UIContainer)
        .Add("m_activeAfterInitialization", &UIRadadazadur::m_activeAfterInitialization);
}

UIRadadazadurFeed* UIRadadazadur::GetFeed() const { return GetObject().GetComponentInChildren<UIRadadazadurFeed>(true); }

void UIRadadazadur::StartInitializationState() {
    UIBMonoAnimated::StartInitializationState();
    // A child named "Container" replaces the serialised container; without one, the earlier value
    // stays.
    if (engine::Transform* container = GetObject().GetTransform().Find("Container")) m_UIContainer = &container->GetObject();
}

void UIRadadazadur::StartPresentingState() {
    // The views are built before the base class starts presenting, so the feed is already filled
    // when that begins.
    if (UIRadadazadurFeed* feed = GetFeed()) feed->Spawn();
    UIBMonoAnimated::StartPresentingState();
}

void UIRadadazadur::StartDismissedState() {
    if (UIRadadazadurFeed* feed = GetFeed()) feed->Despawn();
    UIBMonoAnimated::StartDismissedState();
}

// --- Actions

FlowActionResult FARadadazadurPush::Execute(FlowState& in_state) {
    // Shown in the selfie scene too, unlike the ads on "quit" and in FARadadazadurClosePost.
    // EXECUTED is returned even when the state has no flow service and nothing was pushed.
    RadadazadurHooks::ShowImmediateAd();
    if (FlowService* flow = in_state.GetFlowService()) flow->PushState(std::make_shared<FSRadadazadur>(FSRadadazadur::LaunchPath::FROM_STANDARD));
    return FlowActionResult::EXECUTED;
}

FlowActionResult FARadadazadurLaunchRadadazadur::Execute(FlowState& in_state) {
    if (FlowService* flow = in_state.GetFlowService()) flow->ChangeState(std::make_shared<FSRadadazadur>(FSRadadazadur::LaunchPath::FROM_STANDARD));
    return FlowActionResult::EXECUTED;
}

// Closes nothing itself: it leaves the state alone and reports EXECUTED whether or not an ad was
// shown.
FlowActionResult FARadadazadurClosePost::Execute(FlowState&) {
    if (!InSelfieScene()) RadadazadurHooks::ShowImmediateAd();
    return FlowActionResult::EXECUTED;
}

} // namespace game
