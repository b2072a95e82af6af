/*
 * Copies the text of a source label into the Text on its own object, late in each frame.
 */
#include "economy/label_shadow.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(LabelShadow, "LabelShadow");

void LabelShadow::Describe(qe::Describer<LabelShadow>& d) {
    d.Field("source", &LabelShadow::source);
}

void LabelShadow::LateUpdate() {
    const qe::Text* from = source.Get();
    qe::Text* own = gameObject().GetComponent<qe::Text>();
    // Comparing first avoids setting the text again on frames where nothing changed.
    if (from && own && own->text != from->text) own->SetText(from->text);
}

}  // namespace quillo
