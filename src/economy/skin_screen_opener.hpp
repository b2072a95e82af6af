#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// The map's skins button: shown while the map is, it opens the skin screen.
class SkinScreenOpener final : public qe::Component {
public:
    qe::Ref<qe::GameObject> screen, button, follow;

    void LateUpdate() override;
    void Open();
    static void Describe(qe::Describer<SkinScreenOpener>& d);
};

}  // namespace quillo
