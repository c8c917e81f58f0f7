// The developer overlay draws its windows over the finished frame, where ImGui places them
// (y counted from the top), and claims the pointer only there.

#include "engine/debug/DebugOverlay.h"
#include "engine/input/Input.h"
#include "engine/tests/render/GLFixture.h"

#include <imgui.h>

namespace engine::testing {
namespace {

// A 256x128 screen cleared to blue, so a pixel that no window covers reads {0, 0, 255, 255}.
class DebugOverlayRenderTests : public RenderTest {
protected:
    DebugOverlayRenderTests() {
        SetScreen(256, 128);
        m_pipeline->SetScreenClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    }
    // Built after the base class, whose world it joins, and destroyed before it.
    Input m_input{m_test.GetWorld()};
};

TEST_F(DebugOverlayRenderTests, AWindowIsDrawnAtTheTopLeftAndTakesThePointerThere) {
    DebugOverlay overlay(m_test.GetWorld());
    EXPECT_EQ(DebugOverlay::Current(), &overlay);
    EXPECT_TRUE(Near(FramePixel(20, 100), {0, 0, 255, 255})) << "no window, nothing drawn";
    const int id = overlay.AddWindow([] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(64.0f, 48.0f));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
        ImGui::Begin("Probe", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::End();
        ImGui::PopStyleColor();
    });
    // The window fills the top 48 rows. Pixels and pointer positions count y from the bottom, so
    // on a 128-high screen that is y 80 to 128: 100 is inside and 40 is below.
    EXPECT_TRUE(Near(FramePixel(20, 100), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(ReadPixel(20, 40), {0, 0, 255, 255})) << "below the window";
    EXPECT_TRUE(overlay.IsOnWindow({20.0f, 100.0f}));
    EXPECT_FALSE(overlay.IsOnWindow({200.0f, 100.0f}));

    m_input.PressPointer({20.0f, 100.0f});
    m_test.Step();
    EXPECT_TRUE(m_input.IsPointerCaptured());
    EXPECT_FALSE(m_input.GetMouseButton(0)) << "the game does not see it";
    // Ends the captured press before the next one starts. That one lands at x = 200, right of the
    // 64-wide window, so it reaches the game.
    m_input.ReleasePointer({20.0f, 100.0f});
    m_input.PressPointer({200.0f, 20.0f});
    m_test.Step();
    EXPECT_TRUE(m_input.GetMouseButtonDown(0));

    overlay.RemoveWindow(id);
    EXPECT_TRUE(Near(FramePixel(20, 100), {0, 0, 255, 255}));
}

} // namespace
} // namespace engine::testing
