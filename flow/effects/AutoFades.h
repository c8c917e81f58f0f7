#pragma once
// Colour effects on one object: a sparkle that waits a random time at a random spot, then
// grows and fades in a colour ramp, and a sprite that steps through a list of colours. Both
// run on the GAME channel's frame time. Scene components, configured in scene data. Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
template <class T> class FieldList;
class Image;
class SpriteRenderer;
}

namespace game {

// A twinkle: it scales (and fades the sprite or image given) from the min to the max values over
// m_duration, then waits a random delay at a new random spot in a ring around its parent's
// origin. With neither a sprite nor an image it only scales.
class AutoSparkle final : public engine::Component {
public:
    float m_duration = 1.0f;                 // serialised
    float m_delayMin = 0.0f;                 // serialised
    float m_delayMax = 0.0f;                 // serialised
    glm::vec4 m_minFade{1.0f, 1.0f, 1.0f, 0.0f};  // serialised
    glm::vec4 m_maxFade{1.0f};               // serialised
    float m_minScale = 0.0f;                 // serialised
    float m_maxScale = 1.0f;                 // serialised
    float m_maxRadius = 0.0f;                // serialised
    float m_minRadius = 0.0f;                // serialised
    engine::Ref<engine::SpriteRenderer> m_spriteToFade;  // serialised; optional
    engine::Ref<engine::Image> m_uiToFade;               // serialised; optional

    enum class State { TWINKLING = 0, WAITING = 1 };

    static void DescribeFields(engine::FieldList<AutoSparkle>& out_fields);
    State GetState() const { return m_state; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void PickSpot();

    State m_state = State::WAITING;
    float m_timer = 0.0f;
    float m_delay = 0.0f;
};

// Steps the object's sprite renderer through m_colours, one every m_period seconds.
class AutoSpriteColourChange final : public engine::Component {
public:
    std::vector<glm::vec4> m_colours;  // serialised; at least one
    float m_period = 1.0f;             // serialised

    static void DescribeFields(engine::FieldList<AutoSpriteColourChange>& out_fields);
    int GetColourIndex() const { return m_colIndex; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SpriteRenderer> m_renderer;
    int m_colIndex = 0;
    float m_timer = 0.0f;
};

} // namespace game
