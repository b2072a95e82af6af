#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Opens the skin screen from the map. The map's own skins button takes the
// screen over when the map has one; otherwise this object's button, shown
// while the map is, opens it.
class SkinScreenOpener final : public qe::Component {
public:
    qe::Ref<qe::GameObject> screen, button, follow;

    void Start() override;
    void LateUpdate() override;
    void Open();
    static void Describe(qe::Describer<SkinScreenOpener>& d);

private:
    bool handedToMap_ = false;
};

}  // namespace quillo
