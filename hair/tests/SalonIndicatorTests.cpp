// The salon's section indicator and backdrop as the table slides between sections.

#include "hair/salon/NavigationHighlight.h"
#include "hair/salon/SalonBackground.h"

#include "framework/tween/EasingCurves.h"

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <vector>

namespace game::testing {
namespace {

// The fixture builds a canvas with a navigation root and six slots, each holding a highlight, an
// icon and two backing images. The image pointers are gathered in slot order, so an index into a
// vector is also the section position of that slot. Each test adds the component it checks to the
// root, calls it with fractional positions, and reads the colours and scales back from the images.
class SalonIndicatorTest : public ::testing::Test {
protected:
    SalonIndicatorTest() {
        engine::SceneObject& canvas = m_world->CreateObject("Canvas", nullptr, true);
        canvas.AddComponent<engine::Canvas>();
        m_root = &m_world->CreateObject("Navigation", &canvas, true);
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& slot = m_world->CreateObject("Slot", m_root, true);
            m_icons.push_back(m_world->CreateObject("Highlight", &slot, true).AddComponent<engine::Image>());
            m_world->CreateObject("Icon", &slot, true).AddComponent<engine::Image>();  // not an indicator
            m_bottoms.push_back(m_world->CreateObject("BackingBottom", &slot, true).AddComponent<engine::Image>());
            m_tops.push_back(m_world->CreateObject("BackingTop", &slot, true).AddComponent<engine::Image>());
        }
    }

    engine::testing::TestWorld m_world;
    engine::SceneObject* m_root = nullptr;
    std::vector<engine::Image*> m_icons, m_bottoms, m_tops;
};

TEST_F(SalonIndicatorTest, TheIconLeftFadesOutEarlyAndTheOneApproachedComesInLate) {
    NavigationHighlight* highlight = m_root->AddComponent<NavigationHighlight>();
    // No step has run yet, so the indicators must already be transparent when AddComponent
    // returns.
    EXPECT_EQ(m_icons[0]->GetColor().a, 0.0f);
    // The scale of the arriving icon is expected to follow this curve at its alpha, 0.25, not the
    // alpha itself.
    const float back = EasingCurves::GetValue(EasingType::BACK_EASE_OUT, 0.25f);
    struct Case {
        float position;
        int icon;
        float alpha, scale;
    };
    // At 2.3 the icon being left has alpha 1 - 2 * 0.3 = 0.4 and scale 1 + 0.12 * 0.4 = 1.048, so
    // it is gone by halfway. The next icon is still hidden at 2.3, and its 0.25 at 2.7 fits a ramp
    // over the last 0.4: (0.7 - 0.6) / 0.4.
    for (const Case& c : {Case{2.0f, 2, 1.0f, 1.12f}, Case{2.0f, 1, 0.0f, 1.0f}, Case{2.3f, 2, 0.4f, 1.048f}, Case{2.3f, 3, 0.0f, 1.0f},
                          Case{2.7f, 2, 0.0f, 1.0f}, Case{2.7f, 3, 0.25f, 1.0f + 0.12f * back}}) {
        highlight->UpdateHighlight(c.position);
        SCOPED_TRACE(::testing::Message() << c.position << " icon " << c.icon);
        EXPECT_NEAR(m_icons[c.icon]->GetColor().a, c.alpha, 1e-5f);
        EXPECT_NEAR(m_icons[c.icon]->GetTransform().GetLocalScale().x, c.scale, 1e-5f);
    }
    // Beyond the icons nothing changes.
    highlight->UpdateHighlight(5.5f);
    highlight->UpdateHighlight(-0.5f);
    // Icon 3 still has the alpha from the last case, 2.7, so that case must stay last in the list.
    EXPECT_NEAR(m_icons[3]->GetColor().a, 0.25f, 1e-5f);
}

TEST_F(SalonIndicatorTest, TheBackdropBlendsBetweenPositionsAndHoldsTheLast) {
    SalonBackground* backdrop = m_root->AddComponent<SalonBackground>();
    m_world.Step();  // the first frame collects the images
    const auto& colours = SalonBackground::k_colours;
    backdrop->UpdateColor(1.5f);
    // Slots 4 and 0 are not next to position 1.5, which shows that the blend reaches every slot
    // and not just the neighbours. The comparison is exact, so the result must equal glm::mix to
    // the last bit.
    EXPECT_EQ(m_bottoms[4]->GetColor(), glm::mix(colours[1].m_bottom, colours[2].m_bottom, 0.5f));
    EXPECT_EQ(m_tops[0]->GetColor(), glm::mix(colours[1].m_top, colours[2].m_top, 0.5f));
    backdrop->UpdateColor(5.4f);
    EXPECT_EQ(m_bottoms[0]->GetColor(), colours[5].m_bottom);
    backdrop->UpdateColor(6.0f);
    backdrop->UpdateColor(-0.2f);
    // A position below zero is ignored, not clamped: clamping -0.2 would have brought back colour
    // 0.
    EXPECT_EQ(m_tops[2]->GetColor(), colours[5].m_top);
    EXPECT_EQ(colours[3].m_bottom, glm::vec4(246 / 255.0f, 148 / 255.0f, 1.0f, 1.0f));  // the wash pink at position 3
}

} // namespace
} // namespace game::testing
