#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class Text;
}

namespace quillo {

// A star gate on the map, in front of one level node. Closed until
// "UnlockGate_" + level is 1; only the gate before the newest level opens its popup.
class LockGate final : public qe::Component {
public:
    int countStarUnlock = 0;
    int level = 0;
    bool setclick = false;
    qe::Ref<qe::GameObject> Gate_Open, Gate_Close;
    qe::Ref<qe::Text> txtStarUnlock;

    void Start() override;
    void checkGate(int level);
    void click();
    static void Describe(qe::Describer<LockGate>& d);
};

}  // namespace quillo
