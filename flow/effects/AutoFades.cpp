/*
 * Animates the colour of single objects, and for the sparkle also its scale and position. Each
 * component adds up frame time in its own m_timer and acts when a threshold is passed. The sparkle
 * alternates between WAITING and TWINKLING, drawing its random delays and spots through the effect
 * helpers, while the colour changer walks an index round its list.
 */
#include "flow/effects/AutoFades.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/Fields.h"
#include "engine/ui/Image.h"
#include "flow/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

namespace game {

// ---------------------------------------------------------------------------------------------
// AutoSparkle

void AutoSparkle::DescribeFields(engine::FieldList<AutoSparkle>& out_fields) {
    out_fields.Add("m_duration", &AutoSparkle::m_duration)
        .Add("m_delayMin", &AutoSparkle::m_delayMin)
        .Add("m_delayMax", &AutoSparkle::m_delayMax)
        .Add("m_minFade", &AutoSparkle::m_minFade)
        .Add("m_maxFade", &AutoSparkle::m_maxFade)
        .Add("m_minScale", &AutoSparkle::m_minScale)
        .Add("m_maxScale", &AutoSparkle::m_maxScale)
        .Add("m_maxRadius", &AutoSparkle::m_maxRadius)
        .Add("m_minRadius", &AutoSparkle::m_minRadius)
        .Add("m_spriteToFade", &AutoSparkle::m_spriteToFade)
        .Add("m_uiToFade", &AutoSparkle::m_uiToFade);
}

void AutoSparkle::OnCreate() {
    m_delay = EffectRandomRange(GetWorld(), m_delayMin, m_delayMax);
    PickSpot();
}

void AutoSparkle::PickSpot() {
    const glm::vec2 u = EffectRandomInsideUnitCircle(GetWorld());
    // Maps a value from -1 to 1 onto a signed distance between the two radii, for each axis by
    // itself. With radii 2 and 4, -0.5 gives the distance 2 + 2 * 0.5 = 3 and so the coordinate
    // -3; 0 gives +2.
    const auto ring = [this](float in_u) {
        const float distance = m_minRadius + (m_maxRadius - m_minRadius) * std::fabs(in_u);
        return in_u < 0.0f ? -distance : distance;
    };
    GetObject().GetTransform().SetLocalPosition({ring(u.x), ring(u.y), 0.0f});
}

void AutoSparkle::OnFrame() {
    m_timer += EffectDeltaTime();
    if (m_state == State::WAITING) {
        if (m_timer >= m_delay) {
            m_state = State::TWINKLING;
            m_timer = 0.0f;
            // This delay is for the wait after the coming twinkle; the one just served was drawn
            // earlier, the first of them in OnCreate.
            m_delay = EffectRandomRange(GetWorld(), m_delayMin, m_delayMax);
        }
        return;
    }
    // With no duration t is 1 at once, which avoids the division by zero; the twinkle then lasts a
    // single frame at the max values.
    const float t = m_duration > 0.0f ? std::clamp(m_timer / m_duration, 0.0f, 1.0f) : 1.0f;
    const glm::vec4 colour = m_minFade + (m_maxFade - m_minFade) * t;
    // When both targets are set, only the sprite is coloured.
    if (engine::SpriteRenderer* sprite = m_spriteToFade.Get()) {
        sprite->SetColor(colour);
    } else if (engine::Image* image = m_uiToFade.Get()) {
        image->SetColor(colour);
    }
    GetObject().GetTransform().SetLocalScale(glm::vec3(m_minScale + (m_maxScale - m_minScale) * t));
    // The max scale and colour have just been written and stay on the object through the wait,
    // since the WAITING branch touches neither.
    if (m_timer >= m_duration) {
        m_timer = 0.0f;
        PickSpot();
        m_state = State::WAITING;
    }
}

// ---------------------------------------------------------------------------------------------
// AutoSpriteColourChange

void AutoSpriteColourChange::DescribeFields(engine::FieldList<AutoSpriteColourChange>& out_fields) {
    out_fields.Add("m_colours", &AutoSpriteColourChange::m_colours).Add("m_period", &AutoSpriteColourChange::m_period);
}

void AutoSpriteColourChange::OnCreate() {
    m_renderer = GetObject().GetComponent<engine::SpriteRenderer>();
    if (m_colours.empty()) {
        engine::Log::Warning("AutoSpriteColourChange::OnCreate", "'{}' has no colours to cycle; the colour stays",
                             GetObject().GetName());
        return;
    }
    if (engine::SpriteRenderer* renderer = m_renderer.Get()) renderer->SetColor(m_colours[m_colIndex]);
}

void AutoSpriteColourChange::OnFrame() {
    if (m_colours.empty()) return;
    m_timer += EffectDeltaTime();
    if (m_timer < m_period) return;
    m_timer = 0.0f;
    // Wraps to the first colour after the last: with three colours the index runs 0, 1, 2, 0. The
    // empty check above also protects this modulo from a zero divisor. A long frame still advances
    // by one colour only.
    m_colIndex = (m_colIndex + 1) % static_cast<int>(m_colours.size());
    if (engine::SpriteRenderer* renderer = m_renderer.Get()) renderer->SetColor(m_colours[m_colIndex]);
}

} // namespace game
