#pragma once
#include "platform/core/ref.hpp"
#include "platform/ui/action_list.hpp"
#include "platform/ui/graphic.hpp"

namespace qe {

// A pressable element: onClick runs when pressed and released on it without
// a drag, while it and its canvas groups are interactable. The target graphic
// (its own Graphic when unset) is tinted while pressed and when disabled.
class Button final : public Component {
  public:
    bool interactable = true;
    ActionList onClick;
    Ref<Graphic> targetGraphic;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    // Runs onClick as a click would (driver, keyboard shortcuts).
    void Press();
    void SetInteractable(bool on) { interactable = on; }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Describe(Describer<Button>& d);

  private:
    Graphic* Target() const;
    void ApplyTint();
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace qe
