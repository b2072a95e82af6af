#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// One lava droplet: turns into stone when a hot stone touches it, which makes
// the turning spread through a pool from where water met it.
class LavaManager final : public qe::Component {
public:
    bool Alive = true;
    qe::Ref<qe::GameObject> Fire;
    qe::Ref<qe::GameObject> Stone;

    void OnDisable() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<LavaManager>& d);

private:
    void Retag(const char* tag, int rootLayer, int stoneLayer);
    qe::Sequence TurnToStone();
};

}  // namespace quillo
