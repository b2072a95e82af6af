/*
 * Multiplies a graphic's saved colour by its runtime tint, and the alpha also by the alpha handed
 * down, and looks its RectTransform up anew on each call.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

QE_REGISTER_COMPONENT(Graphic, "Graphic");

void Graphic::Describe(Describer<Graphic>& d) {
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

}  // namespace qe
