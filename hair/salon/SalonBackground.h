#pragma once
// The salon's two-tone backdrop: every "BackingBottom" and "BackingTop" image below this object
// takes the colours of the table's position, blended between neighbouring positions while the
// table slides. Driven by the section scroller. Main thread.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"

#include <array>
#include <glm/vec4.hpp>
#include <vector>

namespace engine { class Image; }

namespace game {

class SalonBackground final : public engine::Component {
public:
    // The positions' names; position 1 is the style section and 5 the wash, whatever the names.
    enum class SalonSection { Accessories = 0, Design, Cut, Wash, Color, Style, COUNT };
    struct BGColor {
        glm::vec4 m_bottom;
        glm::vec4 m_top;
    };
    static const std::array<BGColor, static_cast<int>(SalonSection::COUNT)> k_colours;

    static void DescribeFields(engine::FieldList<SalonBackground>&) {}

    // Collects the backdrop images; true when any was found.
    bool Init();
    // in_sectionPosition: the table's position in sections.
    void UpdateColor(float in_sectionPosition);

protected:
    void OnFirstFrame() override;

private:
    std::vector<engine::Ref<engine::Image>> m_botRenderers;
    std::vector<engine::Ref<engine::Image>> m_topRenderers;
};

} // namespace game
