#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Half a second after its first frame, brings its overlay `Ob` to its own
// place, in front (z 43).
class callLAYERtOTURIAL final : public qe::Component {
public:
    static constexpr float kDelay = 0.5f;
    qe::Ref<qe::GameObject> Ob;

    void Start() override;
    static void Describe(qe::Describer<callLAYERtOTURIAL>& d);
};

}  // namespace quillo
