#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Collider2D;
}

namespace quillo {

// A big loose stone (tag "StoneBig"): falls, rolls when `Free`, and lands with
// a thud. The level's first landing is silent unless `soundrandom`, which
// sounds one landing in three. It is on ground while its trigger touches at
// least one "Ground" collider, so sliding from one piece of rock onto the
// next is no landing.
class StoneBig final : public qe::Component {
public:
    enum class typeStone { None = 0, Free = 1 };

    typeStone type = typeStone::None;
    bool colect = false;
    bool soundrandom = false;
    bool setFirstGroundColection = false;

    void Start() override;
    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<StoneBig>& d);

private:
    int grounds_ = 0;  // "Ground" colliders the trigger touches now
};

}  // namespace quillo

QE_ENUM_NAMES(quillo::StoneBig::typeStone, "None", "Free");
