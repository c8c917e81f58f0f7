/*
 * Turns one garment request into a body change and the scene calls that follow from it. The worn
 * list read at the start decides between taking off and putting on. The scene then hears of a
 * newly worn garment, of the worn set as it now stands, and last of the need to save.
 * ReapplySelectedClothing takes the same path with removal switched off.
 */
#include "activities/dressup/DressUpClothing.h"

#include "activities/dressup/CharacterBody.h"

#include <algorithm>

namespace game {

FlowActionResult ApplyClothing(CharacterBody& io_body, const std::string& in_clothing, bool in_removeIfApplied, IDressUpScene& io_scene) {
    const std::vector<std::string> worn = io_body.CreateData().Clothing;
    bool changed = false;
    if (std::find(worn.begin(), worn.end(), in_clothing) != worn.end()) {
        // Taking a garment off plays nothing and scores nothing; it is still saved.
        changed = in_removeIfApplied && io_body.RemoveClothing(in_clothing);
    } else if (const OutfitData* outfit = io_body.AddClothing(in_clothing, true, true)) {
        const std::string subTask = std::string(k_dressUpSubTaskPrefix) + std::string(engine::EnumToName(outfit->GetCategory()));
        io_scene.OnClothingPutOn(*outfit, subTask);
        changed = true;
    }
    // Garments taken off by an exclusion lose their selection too.
    io_scene.OnWornClothingChanged(io_body.CreateData().Clothing);
    // A request that changed nothing still reports the worn set above, so the menus fall back in
    // line, but it writes nothing.
    if (changed) io_scene.SaveBody();
    return changed ? FlowActionResult::EXECUTED_EXCLUSIVE : FlowActionResult::NOT_EXECUTED;
}

FlowActionResult ReapplySelectedClothing(CharacterBody& io_body, const std::string* in_selected, bool in_stillLocked, IDressUpScene& io_scene) {
    if (in_selected == nullptr) return FlowActionResult::NOT_EXECUTED;
    if (in_stillLocked) {
        io_scene.RevertMenuSelection();
        return FlowActionResult::NOT_EXECUTED;
    }
    return ApplyClothing(io_body, *in_selected, false, io_scene);
}

} // namespace game
