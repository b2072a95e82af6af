#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"

namespace qe {
class ScrollRect;
}

namespace quillo {

// Scrolls the map so that a node (or gate, or the map character) is in view:
// the scroll position of an object is its distance from marker a over the
// distance from a to b, along x.
class ScrollRectEnsureVisible final : public qe::Component {
public:
    static ScrollRectEnsureVisible* Instance;
    static constexpr float kMoveTime = 1.0f;

    qe::Ref<qe::GameObject> a, b;
    float val = 0;
    qe::Ref<qe::ScrollRect> scroll;

    void Awake() override;
    void OnDestroy() override;
    float checkDis(qe::GameObject& p);
    void setTran(qe::GameObject& p);
    void setTranMove(qe::GameObject& p);
    static void Describe(qe::Describer<ScrollRectEnsureVisible>& d);
};

}  // namespace quillo
