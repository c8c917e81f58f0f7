#include "flow/effects/CameraWidthFixer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

void CameraWidthFixer::OnFrame() {
    const int width = engine::Screen::GetWidth();
    const int height = engine::Screen::GetHeight();
    if (engine::Camera* camera = engine::Camera::GetMain()) {
        camera->m_orthographicSize = k_visibleWidth / static_cast<float>(width) * static_cast<float>(height);
    }
    // The size goes to the log when it changes, not every frame.
    if (m_loggedSize != glm::ivec2(width, height)) {
        m_loggedSize = {width, height};
        engine::Log::Info("CameraWidthFixer::OnFrame", "Width: {} Height: {}", width, height);
    }
}

} // namespace game
