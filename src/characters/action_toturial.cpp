/*
 * Turns trigger contacts into calls of the callback `a`. Seven tags count when they enter the
 * area, while "Enemy" counts when it leaves. Both paths meet in _action, which does nothing while
 * the object is inactive or no callback is set.
 */
#include "characters/action_toturial.hpp"

#include <array>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(actionToturial, "actionToturial");

void actionToturial::Describe(qe::Describer<actionToturial>& d) {
    d.Op("_action", &actionToturial::_action);
}

void actionToturial::_action() {
    if (!gameObject().activeInHierarchy()) return;
    if (a) a();
}

void actionToturial::OnTriggerEnter2D(qe::Collider2D& other) {
    static constexpr std::array<std::string_view, 7> kArrivals = {"Player", "Star",  "win",   "snail",
                                                                  "flower", "lotus", "Bubble"};
    for (auto tag : kArrivals) {
        if (other.gameObject().CompareTag(tag)) {
            _action();
            // Stops at the first matching tag, so one contact makes at most one report.
            return;
        }
    }
}

void actionToturial::OnTriggerExit2D(qe::Collider2D& other) {
    if (other.gameObject().CompareTag("Enemy")) _action();
}

}  // namespace quillo
