/*
 * Animates a widget's value by passing every step of a tween through the widget's own setter
 * rather than writing the field. The public functions differ only in the start value and setter
 * they hand to Drive, which builds the tween.
 */
#include "platform/ui/ui_tweens.hpp"

#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/slider.hpp"

namespace qe::UiTweens {

namespace {
template <class W, class Set>
TweenPtr Drive(W& widget, float from, float to, float duration, Set set) {
    // The callback keeps a Ref instead of the reference, because the tween outlives this call and
    // may outlive the widget.
    Ref<W> ref(&widget);
    return Tweens::Value(&widget, from, to, duration, [ref, set](float v) {
        if (W* w = ref.Get()) set(*w, v);
    });
}
}  // namespace

TweenPtr FillAmount(Image& image, float to, float duration) {
    return Drive(image, image.fillAmount, to, duration, [](Image& i, float v) { i.SetFillAmount(v); });
}

TweenPtr SliderValue(Slider& slider, float to, float duration) {
    return Drive(slider, slider.value, to, duration, [](Slider& s, float v) { s.SetValue(v); });
}

TweenPtr HorizontalNormalizedPosition(ScrollRect& scroll, float to, float duration) {
    return Drive(scroll, scroll.horizontalNormalizedPosition(), to, duration,
                 [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); });
}

}  // namespace qe::UiTweens
