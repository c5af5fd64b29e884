#pragma once

#include "platform/tween/Ease.h"

namespace vornel::tween {

// The ease curves. Every curve gives 0 at 0 and 1 at 1; back and elastic curves leave 0..1 in between.
struct Easing {
    // How far the back curves overshoot, and the elastic curves' amplitude and period (as fractions of the
    // duration); the classic values.
    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kElasticAmplitude = 1.0f;
    static constexpr float kElasticPeriod = 0.3f;

    // The eased progress at t (0..1). `overshootOrAmplitude` is the back curves' overshoot and the elastic
    // curves' amplitude (values below 1 count as 1); `period` is the elastic curves' period (0 or less: the
    // classic one). Other curves ignore both. A value outside the enum counts as Linear.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultParameter(ease), 0.0f); }

    // The classic first parameter of a curve: kBackOvershoot for back curves, kElasticAmplitude otherwise.
    static constexpr float DefaultParameter(Ease ease) {
        return ease == Ease::InBack || ease == Ease::OutBack || ease == Ease::InOutBack ? kBackOvershoot
                                                                                        : kElasticAmplitude;
    }
};

}  // namespace vornel::tween
