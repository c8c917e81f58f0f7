#pragma once
// Clips the UI below it to its own rectangle (axis-aligned in canvas space): graphics outside
// are not drawn and points outside do not hit them. Masks nest: the clip is their overlap.
// A scene component on a RectTransform object.

#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

} // namespace engine
