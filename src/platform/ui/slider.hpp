#pragma once
#include "platform/core/ref.hpp"
#include "platform/input/i_drag_handler.hpp"
#include "platform/ui/action_list.hpp"
#include "platform/ui/rect_transform.hpp"

namespace qe {

// A horizontal slider, left to right. Pressing or dragging over its rect sets
// the value; onValueChanged gets the new value, onDragEnd runs at release.
// The fill rect's right anchor and the handle's anchors follow the value.
class Slider final : public Component, public IDragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ActionList onValueChanged;
    ActionList onDragEnd;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetValue() const { return value; }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Start() override;
    static void Describe(Describer<Slider>& d);

  private:
    float Clean(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    bool pressed_ = false;
};

}  // namespace qe
