#pragma once
// Keeps the visible width of the main camera fixed whatever the screen's shape: its
// orthographic size follows the screen's height over width. A scene component. Main thread.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
template <class T> class FieldList;
}

namespace game {

class CameraWidthFixer final : public engine::Component {
public:
    static constexpr float k_visibleWidth = 3.75f;

    static void DescribeFields(engine::FieldList<CameraWidthFixer>&) {}

protected:
    void OnFrame() override;

private:
    glm::ivec2 m_loggedSize{0};  // the screen size last written to the log
};

} // namespace game
