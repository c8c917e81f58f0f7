#pragma once
// Shows the average frame rate and frame time on the developer overlay, refreshed every 10
// frames. A global service, registered only in runs with the overlay (--debug); it lives as
// long as the director that registers it and adds its overlay window for that time. Main
// thread only.

#include "framework/core/Service.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

class PerformanceMonitor final : public Service {
public:
    static constexpr int32_t k_performanceFramesWindow = 10;

    // The counter starts at the window, so the first update already displays.
    PerformanceMonitor();
    ~PerformanceMonitor() override;

    // "Av. FPS: 60.00\nAv. FrameTime: 0.0167".
    void UpdateGUI(float in_fps, float in_frameTime);
    // The label's text. Valid until the next display; copy what you keep.
    std::string_view GetText() const { return {m_text.data(), m_textLength}; }
    // Counts the frame; every 10 frames shows the averages over the real time they took.
    void ServiceUpdate() override;

protected:
    void OnUnregister() override;

private:
    void RemoveOverlayWindow();

    int32_t m_frameCounter = k_performanceFramesWindow;
    float m_lastFPSUpdateTime = 0.0f;
    std::array<char, 64> m_text{};  // formatted in place: no allocation per display
    std::size_t m_textLength = 0;
    int m_ui = 0;                   // the overlay window; 0 when there is none
};

} // namespace game
