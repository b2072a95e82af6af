#pragma once
#include "platform/core/type_registry.hpp"

namespace qe {

// Easing curves for tweens. OutQuad is the default: quick start, soft landing.
enum class Ease { Linear, OutQuad, OutBack, OutSine, InQuad, InOutQuad, InSine, InOutSine };

// Eased progress for t in 0..1 (clamped). Exactly 0 at 0 and exactly 1 at 1, so
// a tween lands on its end value; OutBack overshoots above 1 in between.
float Evaluate(Ease ease, float t);

}  // namespace qe

QE_ENUM_NAMES(qe::Ease, "Linear", "OutQuad", "OutBack", "OutSine", "InQuad", "InOutQuad", "InSine",
              "InOutSine");
