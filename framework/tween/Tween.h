#pragma once
// A value animated along an easing curve over a running X (normally seconds). Tweens know
// nothing of time: their owner advances X, absolutely or by a delta (negative deltas run them
// backwards), and reads the value. Owned by value by whatever animates; allocation-free.

#include "framework/tween/EasingCurves.h"

namespace game {

template <class T> class Tween {
public:
    virtual ~Tween() = default;

    // in_numberLoops 0 or less repeats forever; PINGPONG loops go out and back.
    virtual void Initialise(float in_fromX, float in_toX, const T& in_fromY, const T& in_toY, EasingType in_curveType,
                            EasingOption in_option, int in_numberLoops) = 0;
    // The same with the X span given as a length.
    void InitialiseWithXExtend(float in_fromX, float in_xExtend, const T& in_fromY, const T& in_toY,
                               EasingType in_curveType, EasingOption in_option, int in_numberLoops) {
        Initialise(in_fromX, in_fromX + in_xExtend, in_fromY, in_toY, in_curveType, in_option, in_numberLoops);
    }
    virtual T UpdateWithAbsX(float in_absX) = 0;
    virtual T UpdateWithDeltaX(float in_deltaX) = 0;
    virtual T GetValue() = 0;
    // Where the tween rests once finished: the end for NORMAL, the start for PINGPONG.
    virtual T GetEndValue() const = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsInitialised() const = 0;
};

} // namespace game
