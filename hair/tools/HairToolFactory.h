#pragma once
// Builds the salon's hair tools in their registration order. Called once by ToolService when
// the scene's services exist (tools may look up scene objects as they are built).

#include <memory>
#include <vector>

namespace game {

class HairTool;

std::vector<std::unique_ptr<HairTool>> BuildHairTools();

} // namespace game
