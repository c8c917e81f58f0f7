/*
 * Gathers the backdrop images by object name and tints them from a table of colour pairs. Init
 * fills the two lists, and UpdateColor then paints them for a given table position, so colours
 * reach the images only after a successful Init.
 */
#include "hair/salon/SalonBackground.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

#include <glm/common.hpp>

#include <cmath>

namespace game {
namespace {

// Turns 0 to 255 channels into 0 to 1 at full alpha; 128 becomes about 0.502.
constexpr glm::vec4 Rgb(int in_r, int in_g, int in_b) { return {in_r / 255.0f, in_g / 255.0f, in_b / 255.0f, 1.0f}; }

void Paint(const std::vector<engine::Ref<engine::Image>>& in_images, const glm::vec4& in_colour) {
    for (const engine::Ref<engine::Image>& image : in_images) {
        if (image) image->SetColor(in_colour);
    }
}

} // namespace

// Indexed by table position, bottom colour first, then top.
const std::array<SalonBackground::BGColor, static_cast<int>(SalonBackground::SalonSection::COUNT)> SalonBackground::k_colours{{
    {Rgb(0, 49, 196), Rgb(115, 0, 255)},
    {Rgb(0, 128, 255), Rgb(187, 0, 255)},
    {Rgb(214, 74, 94), Rgb(55, 0, 173)},
    {Rgb(246, 148, 255), Rgb(115, 0, 255)},
    {Rgb(252, 124, 169), Rgb(124, 86, 211)},
    {Rgb(0, 166, 152), Rgb(0, 136, 255)},
}};

void SalonBackground::OnFirstFrame() {
    if (m_botRenderers.empty() || m_topRenderers.empty()) Init();
}

bool SalonBackground::Init() {
    // Cleared first, so a repeated call does not list images twice.
    m_botRenderers.clear();
    m_topRenderers.clear();
    std::vector<engine::Image*> images;
    GetObject().GetComponentsInChildren(images, true);
    for (engine::Image* image : images) {
        const std::string& name = image->GetObject().GetName();
        if (name == "BackingBottom") m_botRenderers.emplace_back(image);
        if (name == "BackingTop") m_topRenderers.emplace_back(image);
    }
    return !m_botRenderers.empty() || !m_topRenderers.empty();
}

void SalonBackground::UpdateColor(float in_sectionPosition) {
    const int last = static_cast<int>(k_colours.size()) - 1;
    // Floor, not a plain cast, so -0.1 gives -1 and is rejected instead of becoming 0. Out of
    // range, the last colours stay.
    const int position = static_cast<int>(std::floor(in_sectionPosition));
    if (position < 0 || position > last) return;
    BGColor colours = k_colours[position];
    // Position 1.25 mixes a quarter of entry 2 into entry 1, so bottom red is 53.5 / 255. The last
    // entry has no neighbour and is used unblended.
    if (position < last) {
        const float t = in_sectionPosition - static_cast<float>(position);
        colours.m_bottom = glm::mix(k_colours[position].m_bottom, k_colours[position + 1].m_bottom, t);
        colours.m_top = glm::mix(k_colours[position].m_top, k_colours[position + 1].m_top, t);
    }
    Paint(m_botRenderers, colours.m_bottom);
    Paint(m_topRenderers, colours.m_top);
}

} // namespace game
