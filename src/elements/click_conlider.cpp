/*
 * Passes a pointer press on to the "_action" operation of the actionToturial component on A,
 * finding both by name at the time of the press.
 */
#include "elements/click_conlider.hpp"

#include "platform/core/log.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

void ClickConlider::Describe(qe::Describer<ClickConlider>& d) {
    d.Field("A", &ClickConlider::A).Op("Press", &ClickConlider::Press);
}
QE_REGISTER_COMPONENT(ClickConlider, "ClickConlider");

void ClickConlider::OnPointerDown(qe::PointerEventData&) {
    Press();
}

void ClickConlider::Press() {
    qe::GameObject* step = A.Get();
    if (!step) return;
    qe::Component* detector = step->GetComponentByTypeName("actionToturial");
    if (!detector) return;
    // Only a failed call is logged; an empty A or an object without the component ends quietly
    // above.
    std::string err;
    if (!qe::TypeRegistry::Call(*detector, "_action", nlohmann::json::array(), err))
        qe::LogError("ClickConlider \"" + gameObject().name + "\": actionToturial._action: " + err);
}

}  // namespace quillo
