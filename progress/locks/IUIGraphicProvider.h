#pragma once
// Something that can draw an item as a UI graphic (its icon, its rig): the purchase dialog and
// the reward screens show the item through it. Implemented by components.

namespace engine {
class RectTransform;
}

namespace game {

class IUIGraphicProvider {
public:
    virtual ~IUIGraphicProvider() = default;
    // The rectangle of a new, unparented UI object holding the graphic, sized for in_container;
    // the caller parents it. Null when the graphic cannot be made.
    virtual engine::RectTransform* CreateGraphic(engine::RectTransform& in_container) = 0;
};

} // namespace game
