#pragma once
// One make-up mode of the make-up scene. The scene's state owns one of each, keeps exactly one
// current and routes menu choices, tab changes and the single-pointer input to it. Screen
// points are in pixels. Main thread only.

#include "activities/makeup/MakeUpActivityType.h"
#include "progress/banks/LockBank.h"

#include <glm/vec2.hpp>

#include <string>

namespace game {

class IMakeUpActivity {
public:
    virtual ~IMakeUpActivity() = default;

    virtual bool SupportsActivityType(MakeUpActivityType in_type) const = 0;
    // The mode becomes current.
    virtual void OnStart() = 0;
    // An item of the mode (or "Eraser") was chosen; automatic when the state re-applies a
    // remembered choice rather than the player tapping it.
    virtual void OnItemSelected(const std::string& in_selectedItemId, LockBank::LockType in_lockedByType,
                                bool in_automaticSelection) = 0;
    // Once per frame while current.
    virtual void OnUpdate() = 0;
    // The mode stops being current.
    virtual void OnStop() = 0;
    virtual void OnInputDown(glm::vec2 in_screenPos) = 0;
    virtual void OnInputDragged(glm::vec2 in_screenPos) = 0;
    virtual void OnInputUp() = 0;
};

} // namespace game
