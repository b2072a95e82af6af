/*
 * Copies the source label's text into the Text on this object late in the frame, after ordinary
 * updates have written theirs, and only when the two differ.
 */
#include "play/shadow_text.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(ShadowText, "ShadowText");

void ShadowText::Describe(qe::Describer<ShadowText>& d) {
    d.Field("source", &ShadowText::source);
}

void ShadowText::LateUpdate() {
    const qe::Text* from = source.Get();
    qe::Text* own = gameObject().GetComponent<qe::Text>();
    if (from && own && own->text != from->text) own->SetText(from->text);
}

}  // namespace quillo
