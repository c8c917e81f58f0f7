#pragma once
// A tap on a garment button: put the garment on (its excluded categories come off) or take it
// off, then tell the scene. FSDressUp answers the tap with it and supplies the scene's side as
// an IDressUpScene; tests supply a recording one. Main thread only.

#include "flow/FlowTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class CharacterBody;
class OutfitData;

// What the dress-up scene does when the body changes.
class IDressUpScene {
public:
    virtual ~IDressUpScene() = default;
    // A garment went on: the avatar's reaction, the sparkles at its place, its one point of score.
    virtual void OnClothingPutOn(const OutfitData& in_outfit, std::string_view in_subTask) = 0;
    // The worn set after every tap, so the menus mark exactly what is worn.
    virtual void OnWornClothingChanged(const std::vector<std::string>& in_worn) = 0;
    // The body changed: save it at once.
    virtual void SaveBody() = 0;
    // The menu on screen goes back to its previous selection (a garment still locked).
    virtual void RevertMenuSelection() = 0;
};

inline constexpr std::string_view k_dressUpSubTaskPrefix = "DressUp_";

// Puts in_clothing on, or takes it off when it is worn and in_removeIfApplied. EXECUTED_EXCLUSIVE
// when the body changed, else NOT_EXECUTED (an id the bank lacks, or a worn one kept on).
FlowActionResult ApplyClothing(CharacterBody& io_body, const std::string& in_clothing, bool in_removeIfApplied, IDressUpScene& io_scene);

// Back from a lock offer (dialog or rewarded video): the garment selected in the menu on screen
// is worn when it is free now, never taken off; while it is still locked the menu's selection
// reverts. Nothing without a selection.
FlowActionResult ReapplySelectedClothing(CharacterBody& io_body, const std::string* in_selected, bool in_stillLocked, IDressUpScene& io_scene);

} // namespace game
