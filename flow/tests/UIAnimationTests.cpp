// Show and hide tweens, UIAppear, the staggered list, the elastic pop-in and the button
// animation, stepped by hand. Steps are powers of
// two so that the frame times add up exactly.

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/UIAnimations.h"
#include "flow/UIAppear.h"
#include "flow/UIAppearElastic.h"
#include "flow/UIButtonAnimation.h"
#include "flow/UIInteractionController.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// One sixteenth of a second, so 2 steps are 0.125 s, 4 are 0.25 s and 12 are 0.75 s. Changing it
// changes the step counts in the tests below.
constexpr double k_step = 0.0625;

// The reference cast throws std::bad_cast for an object whose transform is not a RectTransform.
glm::vec2 Anchored(const engine::SceneObject& in_object) {
    return dynamic_cast<engine::RectTransform&>(in_object.GetTransform()).GetAnchoredPosition();
}

TEST(UIAnimationTests, FadeWaitsForItsDelayThenBlocksInputOnceVisible) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& object = world->CreateObject("Fade", nullptr, true);
    engine::CanvasGroup* group = object.AddComponent<engine::CanvasGroup>();
    // Adding the tween hides the element at once, through the CanvasGroup already on the object.
    UIAnimationFade* fade = object.AddComponent<UIAnimationFade>();
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f) << "starts hidden";
    EXPECT_FALSE(fade->IsTweening());
    world.Step();  // the world's first frame has no delta

    fade->m_showDelay = 0.125f;
    fade->m_duration = 0.25f;
    fade->ShowUI(true);
    EXPECT_TRUE(fade->IsTweening()) << "from the call, delay included";
    // Elapsed time equals the delay here, which leaves the tween at progress 0: alpha stays 0 and
    // raycasts still pass through.
    world.Step(2);  // 0.125 s: the delay has just run out
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.0f);
    EXPECT_FALSE(group->m_blocksRaycasts);
    EXPECT_TRUE(fade->IsTweening());
    world.Step();
    EXPECT_GT(group->GetAlpha(), 0.0f);
    EXPECT_TRUE(group->m_blocksRaycasts) << "blocks from the first visible frame";
    world.Step(3);  // 0.375 s: delay plus duration
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    EXPECT_FALSE(fade->IsTweening());
}

// A hide starts from the shown value wherever the value is; an instant show is overwritten by
// the tween still running.
TEST(UIAnimationTests, PositionHideRestartsFromShownAndInstantShowYieldsToIt) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& object = world->CreateObject("Slide", nullptr, true);
    UIAnimationPosition* slide = object.AddComponent<UIAnimationPosition>();
    slide->m_hiddenPosition = {0.0f, -100.0f};
    slide->m_shownPosition = {0.0f, 100.0f};
    slide->m_duration = 0.25f;
    // Linear, so that the positions below can be worked out: a quarter of the way from 100 to -100
    // is 50.
    slide->m_hideEasing = EasingType::LINEAR;
    slide->ShowUIInstant(false);
    slide->ShowUI(true);
    // The first of these frames has no delta, so the show is 0.0625 s into its 0.25 s. Its easing
    // is left at the default, which is why the value is only held between the two ends.
    world.Step(2);
    const float halfway = Anchored(object).y;
    EXPECT_LT(halfway, 100.0f);
    EXPECT_GT(halfway, -100.0f);

    // The hide starts from 100 and not from the value just read, or the next step would not land
    // on 50.
    slide->ShowUI(false);
    // This jumps to 100 but does not stop the hide, whose next step writes over it.
    slide->ShowUIInstant(true);
    EXPECT_FLOAT_EQ(Anchored(object).y, 100.0f);
    world.Step();  // a quarter of the hide
    EXPECT_FLOAT_EQ(Anchored(object).y, 50.0f);
    world.Step(3);
    EXPECT_FLOAT_EQ(Anchored(object).y, -100.0f);
}

TEST(UIAnimationTests, RotationAndScaleSetTheirTransform) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& object = world->CreateObject("Spin", nullptr, true);
    // Rotation drives z only; the x of 10 is here to show that the other angle survives.
    object.GetTransform().SetEulerAngles({10.0f, 0.0f, 0.0f});
    UIAnimationRotation* rotation = object.AddComponent<UIAnimationRotation>();
    rotation->m_shownRotation = 30.0f;
    UIAnimationScale* scale = object.AddComponent<UIAnimationScale>();
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(0.0f, 0.0f, 1.0f)) << "starts at scaleFrom";
    scale->scaleTo = 2.0f;
    rotation->ShowUIInstant(true);
    scale->ShowUIInstant(true);
    const glm::vec3 angles = object.GetTransform().GetEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f) << "x kept";
    EXPECT_NEAR(angles.z, 30.0f, 1e-3f);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));

    scale->SetStartingValue(0.5f);
    scale->ShowUI(true);
    world.Step();
    // This is the world's first frame, with no delta, so the scale may still be exactly 0.5; hence
    // the comparison allows it.
    EXPECT_GE(object.GetTransform().GetLocalScale().x, 0.5f) << "a show starts from the new hidden value";
}

// With scaling the slide and the scale finish together; without, the slide alone decides.
TEST(UIAnimationTests, AppearSlidesInAndIsSwitchedOffOnlyAtTheEndOfItsHide) {
    for (const bool scaling : {false, true}) {
        SCOPED_TRACE(scaling ? "with scaling" : "without scaling");
        engine::testing::TestWorld world(k_step);
        engine::SceneObject& object = world->CreateObject("Panel", nullptr, true);
        engine::SceneObject& overlay = world->CreateObject("Overlay");
        UIAppear* appear = object.AddComponent<UIAppear>();
        appear->HiddenPostion = {0.0f, -50.0f, 0.0f};
        appear->ShownPosition = {0.0f, 50.0f, 0.0f};
        appear->AppearWithScaling = scaling;
        appear->AnimationTime = 0.25f;
        appear->StartDisabled = true;
        appear->Overlay = &overlay;
        EXPECT_EQ(static_cast<engine::Transform*>(appear->m_rectTrans()), &object.GetTransform());
        // The overlay was created without the last argument, so its transform is a plain one and
        // m_rectTrans gives null in place of a bad cast.
        EXPECT_EQ(overlay.AddComponent<UIAppear>()->m_rectTrans(), nullptr) << "no rect outside a canvas";
        // The switch-off by StartDisabled shows after this step, which also uses up the frame
        // without a delta.
        world.Step();
        EXPECT_FALSE(object.IsActiveSelf()) << "starts switched off";
        EXPECT_FALSE(appear->IsTweening());

        appear->ShowUI(true);
        EXPECT_TRUE(object.IsActiveSelf());
        EXPECT_TRUE(overlay.IsActiveSelf());
        EXPECT_TRUE(appear->IsShowing());
        EXPECT_TRUE(appear->IsTweening());
        world.Step(4);
        EXPECT_FALSE(appear->IsTweening());
        EXPECT_FLOAT_EQ(Anchored(object).y, 50.0f);
        if (scaling) { EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, 1.0f); }

        appear->ShowUI(false);
        EXPECT_FALSE(overlay.IsActiveSelf()) << "the overlay goes at once";
        world.Step(3);
        EXPECT_TRUE(object.IsActiveSelf()) << "the element stays until its slide ends";
        EXPECT_TRUE(appear->IsTweening());
        // The fourth step ends the hide: the object goes inactive in the same frame in which it
        // reaches its hidden position.
        world.Step();
        EXPECT_FALSE(object.IsActiveSelf());
        EXPECT_FLOAT_EQ(Anchored(object).y, -50.0f);
        if (scaling) { EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, 0.0f); }

        // The object is inactive by now, so this also shows that an instant show switches it and
        // the overlay back on without a step.
        appear->ShowUIInstant(true);
        EXPECT_TRUE(object.IsActiveSelf());
        EXPECT_TRUE(overlay.IsActiveSelf());
        EXPECT_FLOAT_EQ(Anchored(object).y, 50.0f);
        EXPECT_FALSE(appear->IsTweening()) << "an instant change drops the tweens";
    }
}

TEST(UIAnimationTests, StaggeredListStartsOneElementPerDelay) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& list = world->CreateObject("List", nullptr, true);
    std::vector<engine::SceneObject*> items;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& item = world->CreateObject("Item", &list, true);
        UIAppear* appear = item.AddComponent<UIAppear>();
        appear->AnimationTime = 0.25f;
        appear->StartDisabled = true;
        items.push_back(&item);
    }
    UIAppearStaggeredList* stagger = list.AddComponent<UIAppearStaggeredList>();
    stagger->animationDelay = 0.125f;
    // StartDisabled is set after AddComponent and has taken effect by the end of this frame; items
    // still active here would be recorded as started on frame 1.
    world.Step();
    for (const engine::SceneObject* item : items) ASSERT_FALSE(item->IsActiveSelf());

    stagger->ShowUI(true);
    // -1 means not seen yet, so each entry keeps the first frame on which its item was active.
    // Frame n is n x 0.0625 s: with a delay of 0.125 s item 1 is due on frame 2 and item 2 on
    // frame 4.
    std::vector<int> startFrame(items.size(), -1);
    int endFrame = -1;
    for (int frame = 1; frame <= 16; ++frame) {
        world.Step();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (startFrame[i] < 0 && items[i]->IsActiveSelf()) startFrame[i] = frame;
        }
        if (endFrame < 0 && !stagger->IsTweening()) endFrame = frame;
    }
    EXPECT_EQ(startFrame, (std::vector<int>{1, 2, 4})) << "at 0.0625 (the first frame), 0.125 and 0.25 s";
    EXPECT_EQ(endFrame, 12) << "(3 + 1) x 0.125 + 0.25 = 0.75 s";
    EXPECT_TRUE(list.IsActiveSelf());

    // The list is shown, so the toggle hides it; 16 steps give the hide the same 1 s as the show.
    stagger->ToggleUI();
    world.Step(16);
    for (const engine::SceneObject* item : items) EXPECT_FALSE(item->IsActiveSelf());
    EXPECT_FALSE(list.IsActiveSelf()) << "a hidden list ends switched off";
}

TEST(UIAnimationTests, StaggeredListWithoutElementsSwitchesItselfOff) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& list = world->CreateObject("List", nullptr, true);
    UIAppearStaggeredList* stagger = list.AddComponent<UIAppearStaggeredList>();
    // With nothing to wait for, even a show ends at once with the list switched off, before any
    // step.
    stagger->ShowUI(true);
    EXPECT_FALSE(list.IsActiveSelf());
    EXPECT_FALSE(stagger->IsTweening());
}

TEST(UIAnimationTests, ElasticPopsInThenPulsesAndRestartsOnEnable) {
    engine::testing::TestWorld world(k_step);
    engine::SceneObject& object = world->CreateObject("Badge", nullptr, true);
    object.AddComponent<UIAppearElastic>();
    // One of the two frames has a delta, so firstFrame is the scale 0.0625 s into the pop-in.
    world.Step(2);  // the world's first frame has no delta
    const float firstFrame = object.GetTransform().GetLocalScale().x;
    EXPECT_NE(firstFrame, 1.0f) << "still popping in";
    world.Step(11);  // 0.75 s: the intro is over
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, 1.0f);
    // The pulse takes 1 s: after 8 steps it is at 0.9, after 8 more back at 1.
    world.Step(8);  // half a second of pulse: the low point
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 0.9f, 0.01f);
    world.Step(8);
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 1.0f, 0.01f);

    object.SetActive(false);
    object.SetActive(true);
    // One step is enough now, since the world's first frame is past; an equal scale means the
    // pop-in restarted from time 0.
    world.Step();
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalScale().x, firstFrame) << "the pop-in runs again";
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// A button's animator: presses count only while its controller lets it interact; "attract"
// goes with the component and comes back with it.
TEST(UIAnimationTests, ButtonAnimationFeedsItsAnimator) {
    engine::testing::TestWorld world;
    engine::SceneObject& object = world->CreateObject("Button", nullptr, true);
    // The animator gets no controller here; the test only reads back the bools written to it.
    engine::Animator* animator = object.AddComponent<engine::Animator>();
    UIExternalInteractionController* controller = object.AddComponent<UIExternalInteractionController>();
    UIButtonAnimation* animation = object.AddComponent<UIButtonAnimation>();
    animation->SetAttract(true);
    engine::PointerEventData event;
    animation->OnPointerDown(event);
    EXPECT_FALSE(animator->GetBool("isPressed")) << "its UI has not let it interact";
    controller->SetGlobalInteractable(true);
    animation->OnPointerDown(event);
    EXPECT_TRUE(animator->GetBool("isPressed"));
    animation->OnPointerUp(event);
    EXPECT_FALSE(animator->GetBool("isPressed"));

    EXPECT_TRUE(animator->GetBool("attract"));
    // Disabling clears the animator's bool but not the component's own setting, so enabling again
    // can write it back without another SetAttract.
    animation->SetEnabled(false);
    EXPECT_FALSE(animator->GetBool("attract"));
    EXPECT_TRUE(animation->GetAttract());
    animation->SetEnabled(true);
    EXPECT_TRUE(animator->GetBool("attract"));
}

} // namespace
} // namespace game::testing
