/*
 * While running is set, each Advance turns the forward objects by one step and the backward ones
 * by its opposite; a negative forW swaps the two directions.
 */
#include "elements/gear_run.hpp"

#include "platform/core/game_object.hpp"

namespace quillo {

void GearRun::Advance(float dt) {
    if (!running) return;
    const float step = kDegreesPerSecond * float(forW) * dt;
    for (auto& g : forward)
        if (qe::GameObject* go = g.Get())
            go->transform().SetLocalRotation(go->transform().localRotation() + step);
    for (auto& g : backward)
        if (qe::GameObject* go = g.Get())
            go->transform().SetLocalRotation(go->transform().localRotation() - step);
}

}  // namespace quillo
