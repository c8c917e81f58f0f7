/*
 * Spreads one vector animation over an array of scalar tweens. Initialise hands each component its
 * own start and end, the update calls gather the results into m_current, and GetValue returns that
 * stored vector without computing anything.
 */
#pragma once
// Tweens of 2-vectors, 3-vectors and float colours: one FloatTween per component, all sharing
// the X span, curve, option and loop count. GetValue answers the last computed value (zero, or
// opaque black for colours, until the first update).

#include "framework/tween/FloatTween.h"

#include <glm/glm.hpp>

#include <array>

namespace game {

// V needs a constant static length(), indexing and a constructor from one float, as the glm
// vectors have. k_opaqueRest makes the last component rest at 1 instead of 0.
template <class V, bool k_opaqueRest> class VectorTween final : public Tween<V> {
public:
    VectorTween() = default;
    VectorTween(float in_fromX, float in_toX, const V& in_fromY, const V& in_toY, EasingType in_curveType,
                EasingOption in_option, int in_numberLoops) {
        Initialise(in_fromX, in_toX, in_fromY, in_toY, in_curveType, in_option, in_numberLoops);
    }

    void Initialise(float in_fromX, float in_toX, const V& in_fromY, const V& in_toY, EasingType in_curveType,
                    EasingOption in_option, int in_numberLoops) override {
        for (int i = 0; i < k_count; ++i) {
            m_components[i].Initialise(in_fromX, in_toX, in_fromY[i], in_toY[i], in_curveType, in_option, in_numberLoops);
        }
        // Drops the value of an earlier run. Until the first update GetValue therefore gives the
        // rest value, not in_fromY.
        m_current = Rest();
    }
    V UpdateWithAbsX(float in_absX) override {
        for (int i = 0; i < k_count; ++i) m_current[i] = m_components[i].UpdateWithAbsX(in_absX);
        return m_current;
    }
    V UpdateWithDeltaX(float in_deltaX) override {
        for (int i = 0; i < k_count; ++i) m_current[i] = m_components[i].UpdateWithDeltaX(in_deltaX);
        return m_current;
    }
    V GetValue() override { return m_current; }
    // Asks the components for their resting values and leaves m_current alone, so it can be called
    // in mid-animation.
    V GetEndValue() const override {
        V end{};
        for (int i = 0; i < k_count; ++i) end[i] = m_components[i].GetEndValue();
        return end;
    }
    bool IsFinished() override {
        bool finished = true;
        // The component is asked before the running result is tested, so the && never skips a
        // call: each FloatTween gets its IsFinished call, which is not const.
        for (FloatTween& component : m_components) finished = component.IsFinished() && finished;
        return finished;
    }
    bool IsInitialised() const override {
        // Initialise sets up the components together, so they agree; before it, the first one
        // already answers false.
        for (const FloatTween& component : m_components) {
            if (!component.IsInitialised()) return false;
        }
        return true;
    }

private:
    static constexpr int k_count = V::length();
    static V Rest() {
        V rest(0.0f);
        // For a vec4 with k_opaqueRest, k_count is 4 and index 3 becomes 1, giving (0, 0, 0, 1); a
        // vec3 without it stays (0, 0, 0).
        if constexpr (k_opaqueRest) rest[k_count - 1] = 1.0f;
        return rest;
    }

    std::array<FloatTween, k_count> m_components;
    V m_current = Rest();
};

using Vector2Tween = VectorTween<glm::vec2, false>;
using Vector3Tween = VectorTween<glm::vec3, false>;
using ColorTween = VectorTween<glm::vec4, true>;  // r, g, b, a

} // namespace game
