#pragma once
// The salon's section indicator: one "Highlight" icon per section, the one the table is at
// shown white and a little larger, fading and shrinking as the table slides away from it while
// the next one fades and grows in. Driven by the section scroller. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <glm/vec4.hpp>
#include <vector>

namespace engine { class Image; }

namespace game {

class NavigationHighlight final : public engine::Component {
public:
    static constexpr float k_highlightStartT = 0.6f;   // the approached icon starts showing here
    static constexpr float k_highlightedScale = 1.12f;
    static constexpr glm::vec4 k_clearColour{1.0f, 1.0f, 1.0f, 0.0f};

    static void DescribeFields(engine::FieldList<NavigationHighlight>&) {}

    // in_sectionPosition: the table's position in sections (2.5 is halfway from 2 to 3).
    void UpdateHighlight(float in_sectionPosition);

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<engine::Image>> m_highlightIcons;
};

} // namespace game
