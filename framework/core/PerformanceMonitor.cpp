/*
 * Measures the average frame rate over a window of frames and draws it in an overlay window.
 * ServiceUpdate counts frames and, when the window is full, has UpdateGUI format the figures into
 * a fixed buffer; the overlay's draw callback reads that buffer through GetText. Without an
 * overlay the figures are still computed, just not drawn.
 */
#include "framework/core/PerformanceMonitor.h"

#include "engine/core/Log.h"
#include "engine/debug/DebugOverlay.h"
#include "framework/core/Time.h"

#include <fmt/format.h>
#include <imgui.h>

namespace game {

PerformanceMonitor::PerformanceMonitor() : m_lastFPSUpdateTime(Time::GetRealtimeSinceStartup()) {
    engine::DebugOverlay* overlay = engine::DebugOverlay::Current();
    if (overlay == nullptr) {
        engine::Log::Warning("PerformanceMonitor::PerformanceMonitor", "no developer overlay in this run; the figures are not shown");
        return;
    }
    // The callback captures this, so the window must be removed before the monitor is destroyed.
    m_ui = overlay->AddWindow([this] {
        ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.65f);
        constexpr ImGuiWindowFlags k_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                             ImGuiWindowFlags_NoNav;
        if (ImGui::Begin("PerformanceMonitor", nullptr, k_flags)) {
            const std::string_view text = GetText();
            // The end is passed explicitly because the buffer has no terminating zero.
            ImGui::TextUnformatted(text.data(), text.data() + text.size());
        }
        // ImGui requires End even when Begin returned false.
        ImGui::End();
    });
}

PerformanceMonitor::~PerformanceMonitor() { RemoveOverlayWindow(); }

void PerformanceMonitor::RemoveOverlayWindow() {
    // Both OnUnregister and the destructor come here; the zeroed id makes the second call do
    // nothing.
    if (m_ui == 0) return;
    if (engine::DebugOverlay* overlay = engine::DebugOverlay::Current()) overlay->RemoveWindow(m_ui);
    m_ui = 0;
}

void PerformanceMonitor::UpdateGUI(float in_fps, float in_frameTime) {
    const auto result = fmt::format_to_n(m_text.data(), m_text.size(), "Av. FPS: {:.2f}\nAv. FrameTime: {:.4f}", in_fps, in_frameTime);
    // result.size is the length before truncation, so it can exceed the buffer. The text for 60
    // and 0.0167 takes 36 of the 64 characters.
    m_textLength = std::min(result.size, m_text.size());
}

void PerformanceMonitor::ServiceUpdate() {
    ++m_frameCounter;
    if (m_frameCounter < k_performanceFramesWindow) return;
    const float now = Time::GetRealtimeSinceStartup();
    // Ten frames in 0.2 seconds show as 50.00 and 0.0200.
    const float elapsed = now - m_lastFPSUpdateTime;
    const float frames = static_cast<float>(m_frameCounter);
    // No time passed (the first update can come in the same instant): show zeros, not infinity.
    UpdateGUI(elapsed > 0.0f ? frames / elapsed : 0.0f, elapsed > 0.0f ? elapsed / frames : 0.0f);
    m_frameCounter = 0;
    // Reuses the time read above, so no time is lost between two windows.
    m_lastFPSUpdateTime = now;
}

void PerformanceMonitor::OnUnregister() { RemoveOverlayWindow(); }

} // namespace game
