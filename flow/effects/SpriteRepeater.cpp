/*
 * Measures the stretched sprite's height in the world, works out how many copies fill it and lays
 * them downwards from the object's own position. The original renderer is the source for the
 * sprite, colour and sorting order of each copy, and is switched off last. On the early exits it
 * stays on, so the object is still drawn as it was.
 */
#include "flow/effects/SpriteRepeater.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace game {

int SpriteRepeater::TileCount(float in_worldHeight) {
    return std::max(1, static_cast<int>(std::nearbyint(in_worldHeight)));
}

void SpriteRepeater::OnCreate() {
    sprite = GetObject().GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* renderer = sprite.Get();
    if (renderer == nullptr || renderer->GetSprite() == nullptr) {
        engine::Log::Warning("SpriteRepeater::OnCreate", "'{}' has no sprite to repeat; it is left as it is",
                             GetObject().GetName());
        return;
    }
    glm::vec3 corners[4];
    renderer->GetWorldCorners(corners);
    float low = corners[0].y;
    float high = corners[0].y;
    // Taking the extremes of the four corners gives the height whatever their order, also for a
    // rotated or flipped sprite.
    for (const glm::vec3& corner : corners) {
        low = std::min(low, corner.y);
        high = std::max(high, corner.y);
    }
    engine::Transform& transform = GetObject().GetTransform();
    const float worldHeight = high - low;
    const float scaleY = transform.GetLocalScale().y;
    if (scaleY == 0.0f || worldHeight <= 0.0f) {
        // Nothing to tile, and tiles could not be placed under a flattened object.
        engine::Log::Warning("SpriteRepeater::OnCreate", "'{}' has no height; it is left as it is", GetObject().GetName());
        return;
    }
    const int count = TileCount(worldHeight);
    // Dividing by the scale gives the height of one unstretched copy. A sprite 1 unit high with
    // scale 4 has a world height of 4, which makes 4 tiles spaced 1 apart, at 0, 1, 2 and 3 below
    // the origin.
    const float spacing = worldHeight / scaleY;
    const glm::vec3 origin = transform.GetPosition();
    engine::World& world = GetWorld();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& tile = world.CreateObject(GetObject().GetName() + "_tile");
        engine::SpriteRenderer* copy = tile.AddComponent<engine::SpriteRenderer>();
        copy->SetSprite(renderer->GetSprite());
        copy->SetColor(renderer->GetColor());
        copy->m_sortingOrder = renderer->m_sortingOrder;
        tile.GetTransform().SetPosition(origin - glm::vec3(0.0f, spacing * static_cast<float>(i), 0.0f));
        // The tile gets its world position first and its parent second, since the parent carries
        // the stretch that the copies must not take on.
        tile.GetTransform().SetParent(&transform, true);
    }
    renderer->SetEnabled(false);
}

} // namespace game
