#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {

// Marks an object as one droplet of a liquid kind; the LiquidRenderer of that
// kind draws all of them as one surface.
class LiquidDroplet final : public Component {
  public:
    int kind = 0;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<LiquidDroplet*>& Active() { return List(); }
    static void Describe(Describer<LiquidDroplet>& d);

  private:
    static std::vector<LiquidDroplet*>& List();
};

}  // namespace qe
