#pragma once
#include "platform/tween/tween.hpp"

namespace qe {

class Image;
class Slider;
class ScrollRect;

// Value tweens of UI widgets; each reads its start value when built and ends
// quietly if the widget is destroyed.
namespace UiTweens {
TweenPtr FillAmount(Image& image, float to, float duration);
TweenPtr SliderValue(Slider& slider, float to, float duration);
TweenPtr HorizontalNormalizedPosition(ScrollRect& scroll, float to, float duration);
}  // namespace UiTweens

}  // namespace qe
