/*
 * Keeps one program-wide list of the enabled droplets: enabling adds the component, disabling
 * erases it, and the liquid renderer walks the list on each Submit.
 */
#include "platform/render/liquid_droplet.hpp"

#include <algorithm>

namespace qe {

QE_REGISTER_COMPONENT(LiquidDroplet, "LiquidDroplet");

void LiquidDroplet::Describe(Describer<LiquidDroplet>& d) {
    d.Field("kind", &LiquidDroplet::kind);
}

std::vector<LiquidDroplet*>& LiquidDroplet::List() {
    static std::vector<LiquidDroplet*> list;
    return list;
}

void LiquidDroplet::OnEnable() {
    List().push_back(this);
}
void LiquidDroplet::OnDisable() {
    std::erase(List(), this);
}

}  // namespace qe
