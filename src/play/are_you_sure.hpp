#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace quillo {

// Confirms leaving a level from the pause dialog: quitting costs a heart.
class AreYouSure final : public qe::Component {
public:
    qe::Ref<qe::GameObject> loseandwin, selectLevel;

    void OnselectLevel();
    void quit();
    void showInter();

    static void Describe(qe::Describer<AreYouSure>& d);
};

}  // namespace quillo
