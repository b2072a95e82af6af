/*
 * Makes the local y scale positive on each enable: -2 becomes 2, while x and z stay.
 */
#include "characters/pointer_header.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"

namespace quillo {

QE_REGISTER_COMPONENT(pointerHeader, "pointerHeader");

void pointerHeader::OnEnable() {
    qe::Vec3 s = transform().localScale();
    s.y = std::fabs(s.y);
    transform().SetLocalScale(s);
}

}  // namespace quillo
