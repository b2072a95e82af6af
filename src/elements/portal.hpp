#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// One of a pair of portals: a living figure that walks in shrinks into it and
// grows out of `Target`. The partner refuses arrivals until the figure has
// walked out of it, so nobody is bounced straight back.
class Portal final : public qe::Component {
public:
    static constexpr float kShrink = 1.0f;  // seconds to shrink, and again to grow
    static constexpr float kMove = 1.0f;    // seconds to slide into the mouth

    qe::Ref<Portal> Target;
    bool setBit = true;

    void OnTriggerEnter2D(qe::Collider2D& other) override;
    void OnTriggerExit2D(qe::Collider2D& other) override;

    static void Describe(qe::Describer<Portal>& d);
};

}  // namespace quillo
