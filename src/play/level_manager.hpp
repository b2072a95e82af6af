#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

class star;

// Root of every level template: hides the stars collected in earlier wins,
// names the others and picks the star a hint points at.
class LevelManager final : public qe::Component {
public:
    int indexLevel = 0;
    std::vector<qe::Ref<star>> l_Star;
    int indexstar = 0;

    void Awake() override;
    void Start() override;
    void checkgetStar();
    // The first visible, untapped star, marked for the hint; none when every star is taken.
    qe::GameObject* Hind();
    static void Describe(qe::Describer<LevelManager>& d);
};

}  // namespace quillo
