#pragma once
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_registry.hpp"
#include "platform/input/i_drag_handler.hpp"
#include "platform/ui/action_list.hpp"

namespace qe {
class Slider;
}

namespace quillo {

// Drags the knob of a two-position switch. The slider itself takes no
// presses, so a tap stays a tap (the switch's button) and only a real drag
// moves the knob; onDragEnd runs when the drag ends.
class SwitchDrag final : public qe::Component, public qe::IDragHandler {
public:
    qe::Ref<qe::Slider> slider;
    qe::ActionList onDragEnd;

    bool HandlesPointer() const override { return true; }
    void OnBeginDrag(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;
    void OnEndDrag(qe::PointerEventData& e) override;
    static void Describe(qe::Describer<SwitchDrag>& d);

private:
    void Follow(qe::PointerEventData& e);
    bool dragging_ = false;
};

}  // namespace quillo
