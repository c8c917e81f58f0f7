/*
 * Runs the hair tools without the salon around them. At the start it registers the services,
 * initialises the heads and hands one gradient to ColorTool as the picked colour. After that each
 * update reads the keyboard, which either moves the tool service along a fixed tour or adds an
 * accessory from the bank.
 */
#include "hair/testscene/HairToolTestDirector.h"

#include "hair/head/HairHead.h"
#include "hair/head/HairService.h"
#include "hair/salon/SalonParticleService.h"
#include "hair/tools/AccessoryTool.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/ToolService.h"

#include "character/texture/ColourGradientBank.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <array>

namespace game {
namespace {

using Tool = HairTool::Tool;

// Wash, cut, style, dye and decorate, in the salon's order.
constexpr std::array k_tour = {Tool::SHOWER,  Tool::SHAMPOO,      Tool::MASK,   Tool::DRYER,       Tool::BRUSH,
                               Tool::SCISSORS_FLAT, Tool::SCISSORS_ANGLED, Tool::GROW, Tool::SHAVER_BUZZ, Tool::MOUSSE,
                               Tool::CURLER,  Tool::WAVY,         Tool::BRAID,  Tool::VOLTIFY,     Tool::STRAIGHTENER,
                               Tool::COLOR_SMALL, Tool::COLOR_LARGE, Tool::ACCESSORY};

} // namespace

void HairToolTestDirector::OnRegisteringLocalServices() {
    m_serviceProvider->RegisterService<HairService>();
    m_serviceProvider->RegisterService<SalonParticleService>();
    m_serviceProvider->RegisterService<ToolService>();
}

void HairToolTestDirector::StartOnState() {
    for (HairHead* head : GetWorld().FindComponents<HairHead>()) head->Init(0, true, false, "");
    // The colour bottles of the salon are not here: the palette's first gradient stands in for them.
    const std::vector<std::string> palette = ColourGradientBank::GetInstance().GetPalette("Hair");
    ColourGradient* gradient = palette.empty() ? nullptr : ColourGradientBank::GetInstance().GetGradient(palette.front());
    if (gradient != nullptr) {
        ColorTool::Colours colours{};
        const std::span<Colour> found = gradient->Colors();
        // Copies up to the shorter of the two lists; slots the gradient does not fill keep their
        // zero-initialised value.
        for (std::size_t i = 0; i < colours.size() && i < found.size(); ++i) colours[i] = found[i];
        ColorTool::OfferPickerColor(colours, 1);
    }
}

void HairToolTestDirector::UpdateOnState() {
    const engine::Input* input = engine::Input::Current();
    ToolService* tools = GetService<ToolService>();
    if (input == nullptr || tools == nullptr) return;
    if (input->GetKeyDown(engine::KeyCode::SPACE)) {
        // The step starts at -1, so the first press gives 0, the shower. After the last of the 18
        // tools, (17 + 1) % 18 returns to 0.
        m_tourStep = (m_tourStep + 1) % static_cast<int>(k_tour.size());
        tools->SetTool(k_tour[static_cast<std::size_t>(m_tourStep)], UISelectionType::MANUAL);
    }
    if (input->GetKeyDown(engine::KeyCode::RETURN)) {
        const std::vector<Accessory::Data> bank = AccessoryTool::ReadBank();
        // The counter keeps rising and the modulo wraps it: a bank of 3 gives 0, 1, 2, 0. The
        // empty check also keeps the modulo from dividing by zero.
        if (!bank.empty()) AccessoryTool::CreateAccessory(bank[static_cast<std::size_t>(m_nextAccessory++) % bank.size()]);
    }
}

} // namespace game
