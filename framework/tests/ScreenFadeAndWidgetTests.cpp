/*
 * Runs UI helpers in small simulated worlds and checks what they leave on cameras, rects, canvas
 * groups and layout elements. Most tests build their objects first, attach the helper, step the
 * world and then read the engine components back. The fade is the exception in needing its own
 * ServiceUpdate call after each step. The animation behaviours need no world: a fake animator
 * records the calls they make.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "framework/tween/AnimationStateBehaviours.h"
#include "framework/tween/ProgressBarUI.h"
#include "framework/tween/ScreenEffectFade.h"
#include "framework/tween/ScreenEffectMono.h"
#include "framework/tween/ScrollViewUI.h"
#include "framework/tween/UIButtonChildAffector.h"
#include "framework/tween/UIInlineGraphicSetter.h"
#include "framework/tween/UILayoutTextScaler.h"
#include "engine/ui/Text.h"
#include "framework/data/TextLocalisationMono.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Each step lasts 0.1 seconds, so a tween's expected value follows from the number of steps. The
// constructor uses up the frame without a delta, which would otherwise put every count in the
// tests off by one.
struct UIWorld {
    engine::testing::TestWorld test{0.1};
    engine::ScopedLogCapture log;  // no global director: frame times come from the engine
    UIWorld() { test.Step(); }     // the first frame has no delta
    engine::SceneObject& Make(const char* in_name, engine::SceneObject* in_parent = nullptr) {
        return test->CreateObject(in_name, in_parent, true);
    }
};

// --- Screen fade

struct FadeWorld : UIWorld {
    // The base class is built before this member, so the world already exists when the camera
    // object is created in it.
    engine::SceneObject& cameraObject = test->CreateObject("Main Camera");
    FadeWorld() { cameraObject.AddComponent<engine::Camera>(); }
    // Steps and updates the fade; the drawn alpha after the last step.
    float Run(ScreenEffectFade& io_fade, int in_frames) {
        for (int frame = 0; frame < in_frames; ++frame) {
            // The step has to come first, so that the fade advances by the delta of the frame that
            // has just begun.
            test.Step();
            io_fade.ServiceUpdate();
        }
        return Mono()->GetColour().a;
    }
    // The fixture adds no such component itself. Run and Drawn use the result without a null
    // check, so a ScreenEffectFade has to be built before either is called.
    ScreenEffectMono* Mono() const { return cameraObject.GetComponent<ScreenEffectMono>(); }
    // Both the component and its box must be active, since either one being off means nothing is
    // on screen.
    bool Drawn() const { return Mono()->IsActiveAndEnabled() && Mono()->GetBox()->IsActiveAndEnabled(); }
};

TEST(ScreenEffectFadeTests, BlackStaysUntilAFadeToWhiteEnds) {
    FadeWorld w;
    ScreenEffectFade fade;
    ASSERT_NE(w.Mono(), nullptr);
    EXPECT_FALSE(w.Drawn());
    fade.FadeToWhite(0.2f);  // not on: nothing drawn, nothing changes
    // Five frames are 0.5 seconds, well past the 0.2 second fade, so a late effect would show up
    // as well.
    w.Run(fade, 5);
    EXPECT_FALSE(w.Drawn());
    EXPECT_FALSE(fade.IsOn());

    fade.FadeToBlack(0.5f);  // replaces the pending tween
    EXPECT_TRUE(w.Drawn());
    // Two frames are 0.2 of 0.5 seconds, which gives an alpha of 0.4; the next three complete the
    // fade.
    EXPECT_NEAR(w.Run(fade, 2), 0.4f, 1e-4f);
    EXPECT_NEAR(w.Run(fade, 3), 1.0f, 1e-4f);
    // Two more seconds change nothing: finishing the fade to black does not switch the effect off.
    EXPECT_NEAR(w.Run(fade, 20), 1.0f, 1e-4f);
    EXPECT_TRUE(w.Drawn());
    EXPECT_EQ(w.Mono()->GetBox()->GetColor(), glm::vec4(0, 0, 0, 1));

    fade.FadeToWhite(0.3f);
    // Fading to white lowers the alpha from 1: after 0.2 of 0.3 seconds, 1 - 2/3 leaves one third.
    EXPECT_NEAR(w.Run(fade, 2), 1.0f / 3.0f, 1e-4f);
    // These frames bring the total to 0.4 seconds, past the end, where the fade turns itself off
    // and stops drawing.
    w.Run(fade, 2);
    EXPECT_FALSE(fade.IsOn());
    EXPECT_FALSE(w.Drawn());
    EXPECT_EQ(fade.GetColour().a, 0.0f);
}

TEST(ScreenEffectFadeTests, InstantBlackAndNoCamera) {
    FadeWorld w;
    ScreenEffectFade fade;
    ScreenEffectFade second;  // finds the same drawing component
    std::vector<ScreenEffectMono*> monos;
    w.cameraObject.GetComponents<ScreenEffectMono>(monos);
    // Two fades share a single component on the camera, so building another one must not add a
    // second overlay.
    EXPECT_EQ(monos.size(), 1u);
    // With a duration of zero the first update already gives full black, and the ten frames after
    // it keep it.
    fade.FadeToBlack(0.0f);
    EXPECT_EQ(w.Run(fade, 1), 1.0f);
    EXPECT_EQ(w.Run(fade, 10), 1.0f);

    // This world is created while w still exists. The fade built next reports no main camera
    // although w has one, so the lookup goes to the newest world.
    UIWorld empty;
    ScreenEffectFade blind;
    blind.FadeToBlack(0.0f);
    blind.ServiceUpdate();
    // The fade keeps its on state even with nothing to draw on, and the update above has to cope
    // with that.
    EXPECT_TRUE(blind.IsOn());
    EXPECT_TRUE(empty.log.Contains("no main camera", engine::LogLevel::WARNING));
}

// --- Progress bar and scroll view

TEST(ProgressBarUITests, FillFollowsTheClampedProgress) {
    UIWorld w;
    engine::SceneObject& bar = w.Make("Bar");
    engine::SceneObject& track = w.Make("Track", &bar);
    // The progress bar finds its fill by this name, so the object has to be called exactly that.
    engine::SceneObject& fill = w.Make(ProgressBarUI::k_fill, &track);
    engine::Image* image = w.Make("Picture", &fill).AddComponent<engine::Image>();
    auto& rect = static_cast<engine::RectTransform&>(fill.GetTransform());
    // m_progress is what the caller passes, m_stored the same value limited to 0 to 1, and
    // m_anchorMax the corner the fill reaches. The style's axis takes the progress while the other
    // axis stays at 1.
    struct Case { ProgressBarUI::FillStyle m_style; float m_progress; float m_stored; glm::vec2 m_anchorMax; };
    const Case k_cases[] = {
        {ProgressBarUI::FillStyle::HORIZONTAL, 0.25f, 0.25f, {0.25f, 1.0f}},
        {ProgressBarUI::FillStyle::HORIZONTAL, 1.5f, 1.0f, {1.0f, 1.0f}},
        {ProgressBarUI::FillStyle::HORIZONTAL, -1.0f, 0.0f, {0.0f, 1.0f}},
        {ProgressBarUI::FillStyle::VERTICAL, 0.75f, 0.75f, {1.0f, 0.75f}},
    };
    for (const Case& c : k_cases) {
        // All cases share one rect. The third leaves its anchor at (0, 1), so the vertical case
        // also proves that x is put back to 1.
        ProgressBarUI progress(track, c.m_style);
        // An offset is set on purpose, so that the zero expected below can only come from the
        // progress bar.
        rect.SetAnchoredPosition({5.0f, 5.0f});
        progress.SetProgress(c.m_progress);
        EXPECT_EQ(progress.GetProgress(), c.m_stored) << c.m_progress;
        EXPECT_EQ(rect.GetAnchorMax(), c.m_anchorMax) << c.m_progress;
        EXPECT_EQ(rect.GetAnchoredPosition(), glm::vec2(0.0f)) << c.m_progress;
    }
    // Here the fill is a grandchild of the object passed in, not a direct child as above, so the
    // search has to go deeper than one level.
    ProgressBarUI progress(bar, ProgressBarUI::FillStyle::HORIZONTAL);
    progress.SetTint({1, 0, 0, 1});
    // The image sits on a child of the fill, so the tint has to reach below the fill object
    // itself.
    EXPECT_EQ(image->GetColor(), glm::vec4(1, 0, 0, 1));
    progress.SetVisible(false);  // the fill's grandparent is the bar
    EXPECT_FALSE(bar.IsActiveInHierarchy());

    // The fill object is passed as the root and has no \"Fill\" beneath it; the search does not
    // count the root. The result is a warning, and progress is still stored.
    ProgressBarUI missing(fill, ProgressBarUI::FillStyle::HORIZONTAL);
    missing.SetProgress(0.5f);
    EXPECT_EQ(missing.GetProgress(), 0.5f);
    EXPECT_TRUE(w.log.Contains("has no \"Fill\"", engine::LogLevel::WARNING));
}

TEST(ScrollViewUITests, ElementsJoinTheContentAtScaleOne) {
    UIWorld w;
    engine::SceneObject& container = w.Make("List");
    engine::SceneObject& view = w.Make("View", &container);
    engine::SceneObject& content = w.Make("Content", &view);
    static_cast<engine::RectTransform&>(view.GetTransform()).SetSizeDelta({100.0f, 100.0f});
    // The content is 300 units larger than the view on both axes, which gives the normalised
    // position a real distance to cover.
    static_cast<engine::RectTransform&>(content.GetTransform()).SetSizeDelta({400.0f, 400.0f});
    engine::ScrollRect* scrollRect = view.AddComponent<engine::ScrollRect>();
    scrollRect->m_content = &content;
    // Only the outer object is passed, so the ScrollRect on its child has to be found from there.
    ScrollViewUI list(container);
    engine::SceneObject& item = w.Make("Item");
    item.GetTransform().SetLocalScale(glm::vec3(3.0f));
    list.AddElement(item);
    EXPECT_EQ(item.GetTransform().GetParent(), &content.GetTransform());
    EXPECT_EQ(item.GetTransform().GetLocalScale(), glm::vec3(1.0f));
    // Both values lie outside 0 to 1 and end at the nearest limit, x at 1 and y at 0.
    list.SetNormalisedScrollPosition({1.5f, -0.5f});
    EXPECT_NEAR(scrollRect->GetNormalizedPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scrollRect->GetNormalizedPosition().y, 0.0f, 1e-4f);
}

// --- Components beside widgets

TEST(UIButtonChildAffectorTests, ChildrenDimWithTheButton) {
    UIWorld w;
    engine::SceneObject& object = w.Make("Button");
    engine::Button* button = object.AddComponent<engine::Button>();
    engine::CanvasGroup* group = object.AddComponent<engine::CanvasGroup>();
    object.AddComponent<UIButtonChildAffector>();
    // The button is interactable and stays so, yet this alpha must be replaced: the first frame
    // cannot wait for a change of state.
    group->SetAlpha(0.3f);
    w.test.Step();  // the first frame always applies
    EXPECT_EQ(group->GetAlpha(), 1.0f);
    button->SetInteractable(false);
    w.test.Step();
    EXPECT_EQ(group->GetAlpha(), button->m_disabledColor.a);
    button->SetInteractable(true);
    w.test.Step();
    EXPECT_EQ(group->GetAlpha(), 1.0f);
}

TEST(UIInlineGraphicSetterTests, WaitsForTheResourceService) {
    UIWorld w;
    UIInlineGraphicSetter* setter = w.Make("Label").AddComponent<UIInlineGraphicSetter>();
    setter->m_file = "Emoji";
    // A world without a global director offers no resource service, so the setter must stay
    // uninitialised over several frames without failing.
    w.test.Step(2);
    EXPECT_FALSE(setter->IsInitialised());
}

TEST(UILayoutTextScalerTests, MinimumSizeFollowsTheTextArea) {
    UIWorld w;
    engine::SceneObject& object = w.Make("Label");
    object.AddComponent<engine::Text>();
    TextLocalisationMono* label = object.AddComponent<TextLocalisationMono>();
    engine::LayoutElement* layout = object.AddComponent<engine::LayoutElement>();
    // Nothing links the scaler to the label or the layout element; sharing one object is enough.
    object.AddComponent<UILayoutTextScaler>();
    w.test.Step();
    EXPECT_EQ(layout->m_minSize, label->GetTextAreaSize());
    EXPECT_NE(layout->m_minSize, glm::vec2(-1.0f));  // no longer unset
}

// --- Animation state behaviours

class FakeAnimator final : public engine::IAnimatorController {
public:
    // The name is copied into a string, because a view may not outlive the call.
    void SetInteger(std::string_view in_name, int in_value) override { m_integers.emplace_back(in_name, in_value); }
    void Play(int in_stateHash, int in_layer, float in_normalizedTime) override {
        m_plays.push_back({in_stateHash, in_layer, in_normalizedTime});
    }
    std::vector<std::pair<std::string, int>> m_integers;
    struct PlayCall { int m_hash, m_layer; float m_time; };
    std::vector<PlayCall> m_plays;
};

TEST(AnimationStateBehaviourTests, VariantsArePickedOnceFromMatchingArrays) {
    struct Case { std::vector<std::string> m_names; std::vector<int> m_amounts; bool m_picks; };
    // Names and amounts pair up by index. Three names with two amounts are refused as a whole,
    // without using the two pairs that do match, and empty arrays count as nothing picked.
    const Case k_cases[] = {
        {{"Blink", "Idle"}, {3, 1}, true},
        {{"Blink", "Idle", "Wave"}, {3, 1}, false},
        {{}, {}, false},
    };
    for (const Case& c : k_cases) {
        AnimationVariationChooser chooser;
        chooser.m_variationVariables = c.m_names;
        chooser.m_variationAmounts = c.m_amounts;
        FakeAnimator animator;
        // Twenty entries must still give one value per name, so only the first entry picks.
        for (int entry = 0; entry < 20; ++entry) chooser.OnStateEnter(animator, {}, 0);
        EXPECT_EQ(chooser.HasPickedVariants(), c.m_picks) << c.m_names.size();
        // This must stop the test on a mismatch, since the loop below uses the animator's count to
        // index the case's arrays.
        ASSERT_EQ(animator.m_integers.size(), c.m_picks ? c.m_names.size() : 0u);
        for (std::size_t index = 0; index < animator.m_integers.size(); ++index) {
            EXPECT_EQ(animator.m_integers[index].first, c.m_names[index]);
            EXPECT_GE(animator.m_integers[index].second, 0);
            // The amount is an exclusive limit: with 3 and 1, Blink gets 0, 1 or 2 and Idle can
            // only get 0.
            EXPECT_LT(animator.m_integers[index].second, c.m_amounts[index]);
        }
    }
}

TEST(AnimationStateBehaviourTests, StaggerRestartsTheStateOnceAtARandomPoint) {
    AnimationStateStaggerMotionBehaviour stagger;
    FakeAnimator animator;
    stagger.OnStateEnter(animator, {.m_fullPathHash = 42}, 1);
    // The second entry must not call Play again. The start time is random, so the checks below can
    // only test its range, from 0 up to but not including 1.
    stagger.OnStateEnter(animator, {.m_fullPathHash = 42}, 1);
    ASSERT_EQ(animator.m_plays.size(), 1u);
    EXPECT_EQ(animator.m_plays[0].m_hash, 42);
    EXPECT_EQ(animator.m_plays[0].m_layer, 1);
    EXPECT_GE(animator.m_plays[0].m_time, 0.0f);
    EXPECT_LT(animator.m_plays[0].m_time, 1.0f);
}

} // namespace
} // namespace game
