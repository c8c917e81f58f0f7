#pragma once
// Replaces a vertically stretched sprite by a column of unstretched copies, once, when it is
// created: the copies become children of its object and its own renderer is switched off.
// Needs a sprite renderer with a sprite on its object. A scene component. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class FieldList;
class SpriteRenderer;
}

namespace game {

class SpriteRepeater final : public engine::Component {
public:
    static void DescribeFields(engine::FieldList<SpriteRepeater>&) {}

    // Tiles a stretch of in_worldHeight makes (the height rounded, halves to even), at least 1.
    static int TileCount(float in_worldHeight);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::SpriteRenderer> sprite;
};

} // namespace game
