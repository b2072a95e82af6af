#pragma once
#include "platform/core/ref.hpp"
#include "platform/input/i_drag_handler.hpp"
#include "platform/ui/action_list.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

// Drags its content inside a viewport (its own rect when unset), clamped to
// the content's edges. Normalised positions: 0 shows the content's left
// (bottom) edge, 1 its right (top) edge.
class ScrollRect final : public Component, public IDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    ActionList onValueChanged;

    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    bool HandlesPointer() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    static void Describe(Describer<ScrollRect>& d);

  private:
    RectTransform* View() const;
    // Content offset from the viewport's low edge and the scrollable excess, in pixels.
    bool Extent(int axis, float& offset, float& excess) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);
    void Clamp();
};

}  // namespace qe
