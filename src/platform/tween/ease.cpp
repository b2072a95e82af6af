#include "platform/tween/ease.hpp"

#include <cmath>

#include "platform/core/math.hpp"

namespace qe {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

float Evaluate(Ease ease, float t) {
    // The ends are pinned so rounding in the formulas never leaves a tween short of its target.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
    }
    // A value cast from a bad number: fall back to the default curve.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace qe
