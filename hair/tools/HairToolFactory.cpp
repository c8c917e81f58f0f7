/*
 * Creates the tools in a fixed order and hands their ownership to the caller; a class that serves
 * several tools is built once per variant, told apart by constructor arguments.
 */
#include "hair/tools/HairToolFactory.h"

#include "hair/tools/AccessoryTool.h"
#include "hair/tools/BackgroundTool.h"
#include "hair/tools/BrushTools.h"
#include "hair/tools/ColorTool.h"
#include "hair/tools/CuttingTools.h"
#include "hair/tools/DesignTool.h"
#include "hair/tools/ShowerTool.h"
#include "hair/tools/WashTools.h"

namespace game {

std::vector<std::unique_ptr<HairTool>> BuildHairTools() {
    using Tool = HairTool::Tool;
    std::vector<std::unique_ptr<HairTool>> tools;
    tools.push_back(std::make_unique<BackgroundTool>());
    tools.push_back(std::make_unique<AccessoryTool>());
    tools.push_back(std::make_unique<ShampooTool>());
    tools.push_back(std::make_unique<ShowerTool>());
    tools.push_back(std::make_unique<DryerTool>());
    tools.push_back(std::make_unique<HairMaskTool>());
    tools.push_back(std::make_unique<BrushTool>());
    tools.push_back(std::make_unique<CutTool>(false));
    tools.push_back(std::make_unique<CutTool>(true));
    // In two's complement -5 has every bit set except bit 2, so new strands can be of any type but
    // the one with value 2; the grow mask -1 admits every type.
    tools.push_back(std::make_unique<GrowTool>(Tool::GROW, -5, -1, 1.0f, 10.0f));
    tools.push_back(std::make_unique<ShaverTool>(false));
    tools.push_back(std::make_unique<ShaverTool>(true));
    tools.push_back(std::make_unique<DesignTool>(Tool::BRAID));
    tools.push_back(std::make_unique<DesignTool>(Tool::VOLTIFY));
    // The mask 4 is bit 2 alone, the very type left out for GROW. With a grow mask and rate of 0,
    // nothing is lengthened beyond the initial 7.5.
    tools.push_back(std::make_unique<GrowTool>(Tool::PONYTAIL, 4, 0, 7.5f, 0.0f));
    tools.push_back(std::make_unique<MousseTool>());
    tools.push_back(std::make_unique<ColorTool>(false));
    tools.push_back(std::make_unique<ColorTool>(true));
    for (Tool tool : {Tool::WAVY, Tool::CURLER, Tool::TOASTER, Tool::STRAIGHTENER}) tools.push_back(std::make_unique<DesignTool>(tool));
    return tools;
}

} // namespace game
