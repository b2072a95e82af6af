#pragma once
#include "platform/core/component.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Marks the cage that holds a prisoner. The cage is tagged "jail", which the
// hero treats like the treasure; the cage itself does nothing.
class jailManager final : public qe::Component {
public:
    static void Describe(qe::Describer<jailManager>& d);
};

}  // namespace quillo
